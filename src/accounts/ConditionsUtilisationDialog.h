#pragma once

#include <QFrame>
#include <QList>
#include <QString>
#include <QStringList>

class QPushButton;

namespace core::ui {
class OverlayDialog;
}

namespace accounts {

// One run of text in an article: a paragraph, or a bulleted list whose lines begin with "• ".
struct TermsBlock {
    bool bullets = false;
    QStringList lines;
};

struct TermsSubSection {
    QString title;
    QList<TermsBlock> blocks;
};

struct TermsArticle {
    QString title;
    QList<TermsBlock> blocks;
    QList<TermsSubSection> subSections;
};

// The ten articles of the terms of use, in order.
const QList<TermsArticle>& termsOfUseArticles();

// The terms-of-use dialog of the sign-up: the title, the articles in a scrolling area, and "Fermer".
class ConditionsUtilisationDialog : public QFrame {
    Q_OBJECT
public:
    explicit ConditionsUtilisationDialog(QWidget* parent = nullptr);
    QPushButton* closeButton() const { return m_close; }
    QSize sizeHint() const override;
    // Its height is the window's, not that of its wrapped text.
    bool hasHeightForWidth() const override { return false; }

    // Opens it over the window of `anyWidget`; "Fermer", a click outside and Escape close it.
    static core::ui::OverlayDialog* open(QWidget* anyWidget);

signals:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* m_close = nullptr;
};

} // namespace accounts
