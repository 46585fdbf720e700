/*
 * Records a new church member from the form inherited from FideleForm and reports the outcome in a
 * modal box. submit() starts the save: the fields are checked, the values and photo are read into
 * an entry, and the request runs while the form is marked busy. The reply callback either clears
 * the form and closes the page with true once the box is acknowledged, or shows the failure and
 * leaves the fields as typed. The page's own boxes go through showResult, which stays silent once
 * the page is closed.
 */
#include "members/SaisieFidelePage.h"

#include "members/MembersApi.h"

#include "core/backend/BackendClient.h"
#include "core/backend/ReplyReader.h"
#include "core/session/AppSettings.h"
#include "core/session/ChurchName.h"
#include "core/ui/AlertCard.h"
#include "core/ui/ConfirmAction.h"
#include "core/ui/Controls.h"
#include "core/ui/FilledTextField.h"
#include "core/ui/FormRules.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/SuccessDialog.h"
#include "core/ui/Theme.h"

#include "core/AppContext.h"
#include "core/ui/Snackbars.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace members {

namespace theme = core::theme;
using core::theme::kPoppins;

namespace {

// Shared by the photo that cannot be read and by the failures that have no title of their own.
const QString kUnexpectedTitle = QStringLiteral("Erreur Inattendue");

// The card of the outcome dialog, with its bands drawn in the outcome's colour.
class ResultCard : public QWidget {
public:
    ResultCard(const QColor& colour, QWidget* parent = nullptr) : QWidget(parent), m_colour(colour)
    {
        // The corners outside the rounded path are left unpainted, so they must let the background
        // through.
        setAttribute(Qt::WA_TranslucentBackground);
        setObjectName(QStringLiteral("resultDialog"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 16, 16);
        // The clip has to be set before the fills: it rounds the corners of both bands as well as
        // those of the white card.
        painter.setClipPath(path);
        painter.fillRect(rect(), Qt::white);
        // The band is looked up by the object name that _showResultDialog gives it, so the two
        // strings must match. Its height follows the wrapped title. QRect::bottom() is the last
        // row inside, hence the + 1: a band 69 pixels high at y = 0 has bottom 68, and 69 rows are
        // filled.
        if (auto* band = findChild<QWidget*>(QStringLiteral("resultBand")))
            painter.fillRect(QRect(0, 0, width(), band->geometry().bottom() + 1), m_colour);
        painter.fillRect(QRect(0, height() - 10, width(), 10), m_colour);
    }

private:
    QColor m_colour;
};

} // namespace

SaisieFidelePage::SaisieFidelePage(const core::SessionChurch& church, QWidget* parent)
    : FideleForm(QStringLiteral("Saisie de Fidèle"), QStringLiteral("Enregistrer Fidèle"),
                 church.name().value_or(QString()), false, 12, parent),
      m_church(church)
{
    setObjectName(QStringLiteral("SaisieFidelePage"));
    // The page still opens without a church name; the same condition is checked again when saving.
    // The page is the timer's context, so the message is dropped if the page is deleted first.
    if (!m_church.isNamed()) {
        // Once the form is on screen, so that the message shows over it.
        QTimer::singleShot(0, this, [this] {
            core::ui::showSnackbar(
                this, core::ui::plainSnackbar(
                          QStringLiteral(
                              "Erreur: Le nom de l'église locale est manquant. Veuillez vous reconnecter."),
                          core::theme::kRedBright));
        });
    }
}

void SaisieFidelePage::submit()
{
    _enregistrerFidele();
}

void SaisieFidelePage::photoPickFailed(const QString& description)
{
    showResult(QStringLiteral("Erreur de sélection d'image"), QStringLiteral("Erreur: ") + description,
               false);
}

// A result that arrives after the page has closed is dropped, and onDismiss is then not run
// either.
void SaisieFidelePage::showResult(const QString& title, const QString& message, bool success,
                                  std::function<void()> onDismiss)
{
    if (isClosed())
        return;
    _showResultDialog(this, title, message, success, std::move(onDismiss));
}

void SaisieFidelePage::_enregistrerFidele()
{
    // The church name is checked along with the field rules, and its absence is told in a box
    // instead of beside a field. The dereference of m_church.name() below relies on this gate.
    const bool valid =
        fieldRules()
            .gate([this] { return m_church.isNamed(); },
                  QStringLiteral(
                      "Impossible de récupérer le nom de l'église locale. Veuillez vous reconnecter."),
                  [this](const QString& message) {
                      showResult(QStringLiteral("Erreur de données"), message, false);
                  })
            .run();
    if (!valid)
        return;
    // From here each way out of an open page must clear the busy state: the photo failure below
    // and the reply callback both do.
    setBusy(true);

    // Everything is read now: what the user changes while the request runs does not reach it.
    const api::FideleEntry entry = memberEntry(*m_church.name());
    QList<core::FilePart> files;
    try {
        // No photo is a normal case and leaves the list empty. A photo that cannot be read throws,
        // and the save stops before a request is made.
        if (std::optional<core::FilePart> photo = photoPart())
            files.append(*photo);
    } catch (const core::AppError& error) {
        showResult(kUnexpectedTitle, kUnexpected + error.text(), false);
        setBusy(false);
        return;
    }
    core::RequestOptions options;
    // The token is a setting; without one the request goes without the header.
    const QString token = core::AppSettings::accessToken();
    if (!token.isEmpty())
        options.headers.append(
            {QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token.toUtf8()});

    api::saveFidele(
        entry, files, options, this, [this](const core::Outcome<std::optional<QString>>& outcome) {
            // Nobody is left to tell, and neither the busy state nor the fields matter any more.
            if (isClosed())
                return;
            setBusy(false);
            if (outcome) {
                noteSaved();
                // A success without a message of its own is still a success.
                const QString text =
                    outcome.value().value_or(QStringLiteral("Fidèle enregistré avec succès."));
                // The fields are emptied only on success, so a failed save can be tried again
                // without retyping.
                _clearFields();
                // The box may be acknowledged after the page is gone, so the callback holds a
                // guarded pointer and also checks that the page has not been closed by other
                // means.
                QPointer<SaisieFidelePage> self(this);
                showResult(QStringLiteral("Succès !"), text, true, [self] {
                    if (self && !self->isClosed())
                        self->closeRoute(true);
                });
                return;
            }
            // Titles and messages are two tables read with the same problem. A timeout, for
            // example, gets the title "Erreur de Connexion" and its text from messages. Both are
            // static, so the lambdas use them without capturing them.
            static const core::FailureTexts titles{
                .connection = [](const core::Problem&) { return QStringLiteral("Erreur de Connexion"); },
                .protocol = [](const core::Problem&) { return QStringLiteral("Erreur HTTP"); },
                .status = [](const core::Problem&) { return QStringLiteral("Erreur Serveur"); },
                .refused = [](const core::Problem&) { return QStringLiteral("Erreur"); },
                .otherwise = [](const core::Problem&) { return kUnexpectedTitle; },
                .timeOut = [](const core::Problem&) { return QStringLiteral("Erreur de Connexion"); },
            };
            static const core::FailureTexts messages = saveFailureTexts(QString());
            core::ui::reportWrite<std::optional<QString>>(
                outcome,
                {
                    .kind = core::ui::WriteKind::Save,
                    .failureText = [](const core::Problem& p) { return messages.text(p); },
                    .sayFailure = [this](const QString& text,
                                         const core::Problem& p) { showResult(titles.text(p), text, false); },
                    .reload = [this] { noteMayHaveSaved(); },
                });
        });
}

void SaisieFidelePage::_showResultDialog(QWidget* anyWidgetOfWindow, const QString& title,
                                         const QString& message, bool success,
                                         std::function<void()> onDismiss)
{
    const QColor colour = success ? core::theme::kBlue : core::theme::kRedBright;
    auto* card = new ResultCard(colour);
    // With the width fixed, long texts wrap and the card grows in height: the title has 400 - 2 *
    // 20 = 360 pixels, the message 400 - 2 * 24 = 352.
    card->setFixedWidth(400);
    auto* column = new QVBoxLayout(card);
    // The bottom margin keeps the content clear of the 10 pixel strip that ResultCard paints
    // there.
    column->setContentsMargins(0, 0, 0, 10);
    column->setSpacing(0);

    auto* band = new QWidget(card);
    band->setObjectName(QStringLiteral("resultBand"));
    auto* bandLayout = new QVBoxLayout(band);
    bandLayout->setContentsMargins(20, 18, 20, 18);
    auto* titleLabel = new QLabel(title, band);
    titleLabel->setObjectName(QStringLiteral("resultTitle"));
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setWordWrap(true);
    titleLabel->setFont(theme::font(kPoppins, 22, QFont::Bold));
    titleLabel->setStyleSheet(QStringLiteral("color: white;"));
    bandLayout->addWidget(titleLabel);
    column->addWidget(band);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(24, 24, 24, 12);
    body->setSpacing(16);
    auto* icon = new QLabel(card);
    icon->setObjectName(QStringLiteral("resultIcon"));
    icon->setPixmap(theme::iconPixmap(success ? QStringLiteral("check_circle") : QStringLiteral("error"), 64,
                                      success ? core::theme::kSuccess : core::theme::kRedBright,
                                      card->devicePixelRatioF()));
    body->addWidget(icon, 0, Qt::AlignHCenter);
    auto* messageLabel = new QLabel(message, card);
    messageLabel->setObjectName(QStringLiteral("resultMessage"));
    // The message can come from the server, so any markup in it is shown as written, not
    // interpreted.
    messageLabel->setTextFormat(Qt::PlainText);
    messageLabel->setAlignment(Qt::AlignCenter);
    messageLabel->setWordWrap(true);
    messageLabel->setFont(theme::font(kPoppins, 18, QFont::Bold));
    messageLabel->setStyleSheet(core::ui::textColourStyle(theme::kGrey800));
    body->addWidget(messageLabel);
    QPushButton* ok =
        core::ui::makeTextButton(QStringLiteral("OK"), theme::font(kPoppins, 16, QFont::Bold), colour, card);
    ok->setObjectName(QStringLiteral("resultOk"));
    body->addWidget(ok, 0, Qt::AlignHCenter);
    column->addLayout(body);

    // The box's own result is ignored. onDismiss is optional, and calling an empty std::function
    // would throw, hence the test.
    core::ui::showResultBox(anyWidgetOfWindow, card, ok,
                            [onDismiss = std::move(onDismiss)](const std::optional<QVariant>&) {
                                if (onDismiss)
                                    onDismiss();
                            });
}

} // namespace members
