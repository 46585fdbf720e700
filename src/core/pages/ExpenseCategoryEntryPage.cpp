/*
 * Shows a one-field form for adding an expense category and posts the label with the session's
 * church to the backend. Texts, request path and several behaviours come from the setup, so the
 * same page serves different callers. The church is looked up just after construction and must be
 * there before a save can go out. A save validates, switches to the progress ring, posts, and then
 * either reports a failure and leaves the form open or clears the field and finishes the
 * surrounding dialog.
 */
#include "core/pages/ExpenseCategoryEntryPage.h"

#include "core/pages/PageKit.h"

#include "core/AppContext.h"
#include "core/backend/Diagnostics.h"
#include "core/backend/Json.h"
#include "core/backend/ReplyReader.h"
#include "core/ui/Controls.h"
#include "core/ui/FormRules.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/Progress.h"
#include "core/ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace core::pages {

namespace theme = core::theme;

namespace {

const QColor kTypeFormBlue = QColor(0xFF0D47A1);

} // namespace

ExpenseCategoryEntryPage::ExpenseCategoryEntryPage(ExpenseCategoryEntrySetup setup, QWidget* parent)
    : QWidget(parent), m_setup(std::move(setup))
{
    // From here on the setup is read through m_setup, the parameter having been moved from.
    setObjectName(m_setup.objectName);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("typeFormBar"));
    bar->setFixedHeight(56);
    bar->setStyleSheet(QStringLiteral("#typeFormBar { background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
                                      " stop:0 #0D47A1, stop:1 #1976D2); border-top-left-radius: 16px;"
                                      " border-top-right-radius: 16px; }"));
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(8, 0, 16, 0);
    auto* back =
        core::ui::roundIconButton(QStringLiteral("arrow_back"), Qt::white, QStringLiteral("Retour"), bar);
    back->setObjectName(QStringLiteral("backButton"));
    connect(back, &QToolButton::clicked, this, [this] {
        // The lookup gives null when no overlay dialog holds the page, and the click then does
        // nothing. The back button finishes with no value, the cancel button with false and a
        // successful save with true, so the three endings stay distinct.
        if (core::ui::OverlayDialog* dialog = core::ui::OverlayDialog::of(this))
            dialog->finish(std::nullopt);
    });
    barRow->addWidget(back);
    barRow->addWidget(
        core::ui::plainLabel(m_setup.title, theme::font(theme::kPoppins, 18, QFont::Bold), Qt::white, bar),
        1);
    column->addWidget(bar);

    auto* body = new QWidget(this);
    auto* form = new QVBoxLayout(body);
    form->setContentsMargins(24, 24, 24, 24);
    form->setSpacing(20);
    core::ui::OutlinedFieldStyle style;
    style.radius = 12;
    m_libelleController = new core::ui::OutlinedField(QStringLiteral("Libellé du type de dépense"),
                                                      m_setup.hint, QStringLiteral("category"), style, body);
    m_libelleController->setObjectName(QStringLiteral("libelleField"));
    form->addWidget(m_libelleController);

    // The button and the ring share one slot of fixed height, so the form does not shift when a
    // save starts. setBusy picks them by index: the button must be added first (0) and the ring
    // second (1).
    m_action = new QStackedWidget(body);
    m_action->setFixedHeight(52);
    core::ui::IconTextLook look;
    look.background = kTypeFormBlue;
    look.minimumHeight = 50;
    look.radius = 12;
    m_save = core::ui::iconTextButton(m_setup.saveText, m_setup.saveIcon, look, m_action);
    m_save->setObjectName(QStringLiteral("enregistrerButton"));
    connect(m_save, &QPushButton::clicked, this, &ExpenseCategoryEntryPage::_ajouterTypeDepense);
    m_action->addWidget(m_save);
    auto* ringHolder = new QWidget(m_action);
    auto* ringRow = new QHBoxLayout(ringHolder);
    auto* ring = new core::ui::CircularProgress(kTypeFormBlue, 4, 36, ringHolder);
    ring->setObjectName(QStringLiteral("saveProgress"));
    ringRow->addWidget(ring, 0, Qt::AlignCenter);
    m_action->addWidget(ringHolder);
    form->addWidget(m_action);
    if (m_setup.cancelButton) {
        auto* cancel = new QPushButton(QStringLiteral("Annuler"), body);
        cancel->setObjectName(QStringLiteral("annulerButton"));
        cancel->setFlat(true);
        cancel->setCursor(Qt::PointingHandCursor);
        cancel->setFont(theme::font(theme::kRoboto, 15, QFont::Medium));
        cancel->setStyleSheet(QStringLiteral("QPushButton { color: #0D47A1; border: none; padding: 8px; }"));
        connect(cancel, &QPushButton::clicked, this, [this] {
            if (core::ui::OverlayDialog* dialog = core::ui::OverlayDialog::of(this))
                dialog->finish(QVariant(false));
        });
        form->addWidget(cancel, 0, Qt::AlignHCenter);
    }
    form->addStretch(1);
    column->addWidget(body, 1);

    // The zero timer runs the lookup from the event loop, after the constructor has returned,
    // since it may have to show a message on this page. With the page as its receiver, the call is
    // dropped if the page is destroyed first.
    QTimer::singleShot(0, this, &ExpenseCategoryEntryPage::_recupererEgliseLocale);
}

void ExpenseCategoryEntryPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The radius matches the 16 px top corners of the bar; a smaller one would let white show
    // behind them.
    shape.addRoundedRect(QRectF(rect()), 16, 16);
    painter.fillPath(shape, Qt::white);
}

void ExpenseCategoryEntryPage::_recupererEgliseLocale()
{
    // A missing church only warns here. The form stays usable, and the save itself refuses to go
    // on without one.
    m_egliseLocale = sessionChurch();
    if (!m_egliseLocale)
        _showSnackBar(m_setup.noChurchText, theme::kRed);
}

void ExpenseCategoryEntryPage::setBusy(bool busy)
{
    // The flag and the visible widget change together here, so the ring shows exactly while the
    // flag blocks a second save.
    m_isLoading = busy;
    m_action->setCurrentIndex(busy ? 1 : 0);
}

void ExpenseCategoryEntryPage::_ajouterTypeDepense()
{
    // The checks run from the label to the church to the pending request, and the first that fails
    // ends the save with nothing sent. With blanksPass the rule sees the label as typed, otherwise
    // trimmed.
    core::ui::FormRules rules;
    rules.add(m_libelleController,
              m_setup.blanksPass ? core::ui::textOf(m_libelleController)
                                 : core::ui::trimmedTextOf(m_libelleController),
              {core::ui::required(m_setup.emptyLabelText)});
    if (!rules.run()) {
        // The snack bar is optional and comes on top of the rule's own result; without that text
        // the save just stops.
        if (m_setup.emptyLabelSnack)
            _showSnackBar(*m_setup.emptyLabelSnack, theme::kOrange);
        return;
    }
    // This test must stay ahead of the request body, which dereferences the optional.
    if (!m_egliseLocale) {
        _showSnackBar(m_setup.saveWithoutChurchText, theme::kRed);
        return;
    }
    // A second call while a request is pending is ignored, so one label is not posted twice.
    if (m_isLoading)
        return;
    // Set before posting, so that the reply handler is the one to clear it, whenever it runs.
    setBusy(true);
    // The label is taken from the field again, not from the trimmed copy the rule may have
    // checked.
    const QByteArray body = core::JsonObjectWriter()
                                .add(QStringLiteral("libelle"), m_libelleController->text())
                                .add(QStringLiteral("eglise_locale"), *m_egliseLocale)
                                .toJson();
    // The reply can arrive after the page is gone. The handler therefore holds a guarded pointer,
    // which turns null on destruction, and reaches the page only through it.
    QPointer<ExpenseCategoryEntryPage> self(this);
    core::app().backend->postJson(m_setup.addPath, body, this, [self](const core::Reply& reply) {
        if (!self)
            return;
        // Cleared before the reply is examined, so every early return below leaves the save button
        // back in place.
        self->setBusy(false);
        // An answer with a status other than 200, even 201, is a failure and its body is not read
        // as a result here. A reply that was not answered passes this test and goes on to
        // readObject.
        if (reply.answered() && reply.status != 200) {
            self->_showSnackBar(self->m_setup.statusFailureText(reply), theme::kRed);
            return;
        }
        // The object, its success flag and its optional message are read as one chained outcome,
        // so the single test below covers a problem in either reading step.
        const auto read = core::readObject(reply).then([&](const QJsonObject& object) {
            return replyMessage(reply, object).then([&](const std::optional<QString>& message) {
                return core::Outcome<std::pair<bool, std::optional<QString>>>(
                    std::pair{core::isJsonTrue(object.value(QStringLiteral("success"))), message});
            });
        });
        if (!read) {
            self->_showSnackBar(self->m_setup.failureText(read.problem()), theme::kRed);
            return;
        }
        const auto& [success, message] = read.value();
        // Status 200 is not enough: the "success" field decides, and a reply without it does not
        // count as a save. The backend's own message is preferred to the built-in wording.
        if (!success) {
            self->_showSnackBar(message.value_or(QStringLiteral("Échec de l'ajout du type de dépense.")),
                                theme::kRed);
            return;
        }
        self->_showSnackBar(message.value_or(QStringLiteral("Type de dépense ajouté avec succès.")),
                            theme::kGreen);
        // The field is cleared before the dialog is finished, the page not being touched after
        // that. Outside an overlay dialog the page stays open, empty and ready for another label.
        self->m_libelleController->setText(QString());
        if (core::ui::OverlayDialog* dialog = core::ui::OverlayDialog::of(self))
            dialog->finish(QVariant(true));
    });
}

void ExpenseCategoryEntryPage::_showSnackBar(const QString& message, const QColor& colour)
{
    // Plain snack bars take no colour, so with defaultSnackbars success and failure differ by
    // their words alone.
    if (m_setup.defaultSnackbars)
        showPlainSnackBar(this, message);
    else
        showRoundedSnackBar(this, message, colour, 3000);
}

} // namespace core::pages
