#pragma once

#include <QUrl>
#include <QWidget>

class QLabel;
class QStackedLayout;

namespace viewer {

// Shows a web document (a meeting's PDF attachment) by handing the online document viewer's
// address to the default browser; explains this and offers to try again.
class PdfWebViewPage : public QWidget {
    Q_OBJECT
public:
    PdfWebViewPage(const QString& url, const QString& title, QWidget* parent = nullptr);

    // https://<host>/gview?embedded=true&url=<the document URL as one URI component>; with no
    // viewer host set, the document's own address.
    static QUrl viewerAddress(const QString& documentUrl, const QString& viewerHost);

    bool isBusy() const { return m_busy; }
    QString errorText() const { return m_errorText; }

private:
    void _launchPdfOnDovuduz();
    void retry();
    void refresh();

    QString m_url;
    bool m_busy = true;
    QString m_errorText;
    QWidget* m_info = nullptr;
    QWidget* m_spinner = nullptr;
    QWidget* m_errorPanel = nullptr;
    QLabel* m_errorLabel = nullptr;
};

} // namespace viewer
