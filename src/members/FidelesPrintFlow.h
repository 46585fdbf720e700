#pragma once

#include "members/FideleData.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace core::ui {
class BusyOverlay;
}

namespace members {

// An error's text form without its "Exception: " prefix, as the member list's snackbars show it.
QString withoutFirstException(QString text);

// Printing or saving the member list as a PDF: the document is made behind a dark overlay that takes
// every click, then the user picks print, save or cancel. One run at a time.
class FidelesPrintFlow : public QObject {
    Q_OBJECT
public:
    using Notify = std::function<void(const QString& message, const QColor& background)>;

    // `body` is covered while the document is made, `content` disabled; both belong to `page`.
    FidelesPrintFlow(QWidget* page, QWidget* body, QWidget* content, Notify notify);

    // Does nothing while a run is under way.
    void start(const QList<FideleData>& fideles);
    bool isBusy() const { return m_busy; }
    // Keeps the overlay over the body after a resize.
    void followBody();

private:
    void setBusy(bool busy);

    QPointer<QWidget> m_page;
    QWidget* m_body = nullptr;
    QWidget* m_content = nullptr;
    core::ui::BusyOverlay* m_overlay = nullptr;
    Notify m_notify;
    bool m_busy = false;
};

} // namespace members
