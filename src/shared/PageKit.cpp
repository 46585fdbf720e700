/*
 * Provides the deletion dialogs and the labelled text box that shared pages use. A card deletion
 * goes from the question to the caller's `send`, then to a snackbar and a reload, with the page
 * held weakly throughout because the answer comes later. The text box wraps a multi-line editor
 * and keeps an error line beneath it that takes room only while it has words.
 */
#include "shared/PageKit.h"

#include "core/backend/FailureEntries.h"
#include "core/backend/ReplyReader.h"
#include "core/ui/ConfirmAction.h"
#include "core/ui/Controls.h"
#include "core/ui/MultiLineField.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace shared {

core::ui::AlertSpec plainDeleteConfirmation(const QString& message)
{
    return core::ui::deleteConfirmation({
        .titleFont = QFont(),
        .message = message,
        .messageFont = QFont(),
        .filled = false,
        .actionFont = QFont(),
        .cancelColor = core::ui::AlertAction().color,
        .cancelName = QStringLiteral("annulerButton"),
        .confirmName = QStringLiteral("supprimerButton"),
    });
}

void confirmCardDeletion(QWidget* page, const CardDeletion& deletion,
                         std::function<void(std::function<void(const core::Outcome<core::Accepted>&)>)> send,
                         std::function<void()> reload)
{
    namespace theme = core::theme;
    const core::ui::AlertSpec alert = core::ui::deleteConfirmation({
        .titleFont = theme::font(theme::kPoppins, 20, QFont::Bold),
        .warningColor = theme::kOrange,
        .message = deletion.question,
        .messageFont = theme::font(theme::kPoppins, 16),
        .radius = 15,
        .deleteFill = theme::kRedBright,
    });
    // The lambdas below can run after the page is destroyed; the QPointer then reads null, where a
    // plain pointer would dangle.
    QPointer<QWidget> self(page);
    // Each snackbar takes the place of the one on screen: the one that says the deletion runs goes
    // once it has ended.
    const auto say = [self](const QString& message, const QColor& colour, const QString& icon) {
        if (!self)
            return;
        if (auto* host = core::ui::SnackbarHost::of(self))
            host->hideCurrent();
        core::ui::showIconSnackBar(self, colour, icon, message);
    };
    core::ui::confirmWrite<core::Accepted>(
        page, alert,
        [self, say, send = std::move(send)](std::function<void(const core::Outcome<core::Accepted>&)> done) {
            // With the page gone nothing is sent, and `done` is not called either.
            if (!self)
                return;
            // Said before sending, so that the result's snackbar comes after this one and replaces
            // it, however soon the answer arrives.
            say(QStringLiteral("Suppression en cours..."), theme::kBlue, QStringLiteral("hourglass_empty"));
            send(std::move(done));
        },
        {
            .succeeded =
                [say, deleted = deletion.deleted, reload](const core::Accepted&) {
                    say(deleted, theme::kGreen, QStringLiteral("check_circle"));
                    // `reload` may be empty, and calling an empty std::function throws.
                    if (reload)
                        reload();
                },
            .failureText =
                [failed = deletion.failed](const core::Problem& problem) {
                    return core::wordsUnlessRefused(failed).text(problem);
                },
            .sayFailure =
                [say, icon = deletion.failedIcon](const QString& text, const core::Problem&) {
                    say(text, theme::kRedBright, icon);
                },
            .reload = reload,
        });
}

void TextAreaField::setLines(int lines)
{
    // The 20 px beyond the text leave room for the frame the style sheet draws: 6 px of padding
    // and a border of up to 2 px on both sides, 16 px in all. With a line spacing of 18, 4 lines
    // make 18 * 4 + 20 = 92 px. The height is fixed from the font of the moment, so a later font
    // change needs another call.
    m_edit->setFixedHeight(QFontMetrics(m_edit->font()).lineSpacing() * lines + 20);
}

TextAreaField::TextAreaField(const QString& label, const QString& hint, const QString& icon, int lines,
                             QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* heading = new QHBoxLayout;
    auto* glyph = new QLabel(this);
    glyph->setPixmap(core::theme::iconPixmap(icon, 20, core::theme::kGrey700, devicePixelRatioF()));
    heading->addWidget(glyph);
    // The stretch of 1 gives the label the rest of the row and leaves the icon at its own width.
    heading->addWidget(core::ui::plainLabel(label, core::theme::font(core::theme::kRoboto, 14),
                                            core::theme::kSecondaryText, this),
                       1);
    column->addLayout(heading);
    m_edit = new core::ui::MultiLineField(label, hint, this);
    m_edit->setFont(core::theme::font(core::theme::kRoboto, 15));
    m_edit->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; border: 1px solid %1;"
                                         " border-radius: 8px; padding: 6px; }"
                                         "QPlainTextEdit:focus { border: 2px solid %2; }")
                              .arg(core::theme::kGrey500.name(), core::theme::kDeepPurple.name()));
    // Comes after setFont, since the height is measured with the editor's font.
    setLines(lines);
    column->addWidget(m_edit);
    m_error = core::ui::plainLabel(QString(), core::theme::font(core::theme::kRoboto, 12),
                                   core::theme::kError, this);
    m_error->setObjectName(QStringLiteral("errorText"));
    // A hidden label takes no place in the column, so the field stays compact until there is an
    // error.
    m_error->hide();
    column->addWidget(m_error);
}

QString TextAreaField::text() const
{
    return m_edit->toPlainText();
}

void TextAreaField::setText(const QString& text)
{
    // Replaces the whole text and clears the editor's undo history.
    m_edit->setPlainText(text);
}

void TextAreaField::setErrorText(const QString& error)
{
    // An empty text both clears and hides the line, so errorText() is empty when there is no error
    // to show.
    m_error->setText(error);
    m_error->setVisible(!error.isEmpty());
}

QString TextAreaField::errorText() const
{
    return m_error->text();
}

} // namespace shared
