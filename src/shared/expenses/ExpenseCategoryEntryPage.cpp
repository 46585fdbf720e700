/*
 * Builds the form that adds one expense category and sends it to the backend, in two looks chosen
 * by the setup's family. The constructor lays out the widgets and puts off reading the session
 * church to the next turn of the event loop. A save then checks the label, the church and the busy
 * flag in that order before sending the request, and its answer either closes the dialog with true
 * or leaves the form open with the label kept. In the Local family the look follows the width of
 * the surrounding window: crossing 600 px changes fonts and spacing and replaces the label field,
 * so code must reach that field through its member.
 */
#include "shared/expenses/ExpenseCategoryEntryPage.h"

#include "shared/PageKit.h"
#include "shared/expenses/ExpenseApi.h"

#include "core/AppContext.h"
#include "core/backend/Diagnostics.h"
#include "core/backend/Json.h"
#include "core/backend/ReplyReader.h"
#include "core/session/ChurchName.h"
#include "core/ui/Controls.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/FormRules.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/Progress.h"
#include "core/ui/ScaleSwitch.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace shared {

namespace theme = core::theme;

namespace {

bool isLocalCategoryEntry(const ExpenseCategoryEntrySetup& setup)
{
    return setup.family == Family::Local;
}

} // namespace

// The order of construction matters: the field layout must exist before the label field is built
// into it, and the title, the save button and the switch must exist before applyWidth() styles
// them.
ExpenseCategoryEntryPage::ExpenseCategoryEntryPage(ExpenseCategoryEntrySetup setup, QWidget* parent)
    : core::ui::DialogCard(16, Qt::white, parent), m_setup(std::move(setup))
{
    setObjectName(m_setup.objectName);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = m_bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("typeFormBar"));
    bar->setFixedHeight(56);
    bar->setStyleSheet(QStringLiteral("#typeFormBar { background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
                                      " stop:0 %1, stop:1 %2); border-top-left-radius: 16px;"
                                      " border-top-right-radius: 16px; }")
                           .arg(theme::kBlueDeep.name(), theme::kBlueDark.name()));
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(8, 0, 16, 0);
    barRow->addWidget(core::ui::dialogBackButton(this, bar));
    m_title =
        core::ui::plainLabel(m_setup.title, theme::font(theme::kPoppins, 18, QFont::Bold), Qt::white, bar);
    barRow->addWidget(m_title, 1);
    column->addWidget(bar);

    QWidget* holder = nullptr;
    if (isLocalCategoryEntry(m_setup)) {
        auto* card = new core::ui::ElevatedCard(core::ui::CardLook{}, 0, this);
        card->setCardInsets({6, 4, 6, 10});
        holder = card;
    } else {
        holder = new QWidget(this);
    }
    holder->setObjectName(QStringLiteral("typeFormBody"));
    m_fields = new QVBoxLayout(holder);
    // Built while the look is still unset, so the first applyWidth() does not build the field a
    // second time.
    buildLibelleField(false);

    core::ui::IconTextLook look;
    look.background = theme::kBlueDeep;
    look.minimumHeight = 50;
    look.radius = 12;
    // The button keeps its colour while it shrinks away.
    look.greyWhenDisabled = !isLocalCategoryEntry(m_setup);
    m_save = core::ui::iconTextButton(m_setup.saveText, m_setup.saveIcon, look, holder);
    m_save->setObjectName(QStringLiteral("enregistrerButton"));
    connect(m_save, &QPushButton::clicked, this, &ExpenseCategoryEntryPage::_ajouterTypeDepense);
    auto* ringHolder = new QWidget(holder);
    auto* ringRow = new QHBoxLayout(ringHolder);
    ringRow->setContentsMargins(0, 0, 0, 0);
    auto* ring = new core::ui::CircularProgress(theme::kBlueDeep, 4, 36, ringHolder);
    ring->setObjectName(QStringLiteral("saveProgress"));
    ringRow->addWidget(ring, 0, Qt::AlignCenter);
    // The save button and the ring share one slot of fixed height, so the form does not jump when
    // a save starts or ends.
    m_action = new core::ui::ScaleSwitch(m_save, ringHolder, holder);
    m_action->setFixedHeight(52);
    m_fields->addWidget(m_action);
    if (!isLocalCategoryEntry(m_setup)) {
        auto* cancel = new QPushButton(QStringLiteral("Annuler"), holder);
        cancel->setObjectName(QStringLiteral("annulerButton"));
        cancel->setFlat(true);
        cancel->setCursor(Qt::PointingHandCursor);
        cancel->setFont(theme::font(theme::kRoboto, 15, QFont::Medium));
        cancel->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 8px; }")
                                  .arg(theme::kBlueDeep.name()));
        // Finishing with false tells the category list that nothing was added; it reloads on true
        // only.
        connect(cancel, &QPushButton::clicked, this, [this] {
            if (core::ui::OverlayDialog* dialog = core::ui::OverlayDialog::of(this))
                dialog->finish(QVariant(false));
        });
        m_fields->addWidget(cancel, 0, Qt::AlignHCenter);
    }
    // At most 700 wide and centred, at the top of a body that scrolls when the form does not fit.
    auto* scroll = m_scroll = core::ui::transparentScrollArea(QStringLiteral("typeFormScroll"), this);
    auto* content = new QWidget(scroll);
    auto* contentColumn = new QVBoxLayout(content);
    const int outer = isLocalCategoryEntry(m_setup) ? 12 : 0;
    contentColumn->setContentsMargins(outer, outer, outer, outer);
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    // The holder was made before the scroll area existed, so it moves under the scrolled content
    // here.
    holder->setParent(content);
    holder->setMaximumWidth(700);
    holder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The stretch of 100 against 1 on either side gives the form nearly the whole width until its
    // 700 px cap. In 510 px it gets about 500 with 5 on each side; in 1000 px it stops at 700 and
    // the side stretches share the remaining 300.
    centred->addWidget(holder, 100);
    centred->addStretch(1);
    contentColumn->addLayout(centred);
    contentColumn->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    applyWidth();

    // Runs once control is back in the event loop, so a missing church is reported after
    // construction has ended. With the page as context, the call is dropped if the page is
    // destroyed first.
    QTimer::singleShot(0, this, &ExpenseCategoryEntryPage::_recupererEgliseLocale);
}

// Adds the title bar to the height the scrolled content asks for, e.g. 56 + 300 = 356. A scroll
// area's own hint is capped, so relying on it could make a tall form scroll although the window
// has room.
QSize ExpenseCategoryEntryPage::sizeHint() const
{
    return {QWidget::sizeHint().width(), m_bar->height() + m_scroll->widget()->sizeHint().height()};
}

void ExpenseCategoryEntryPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The look follows the window the dialog stands in, which is known only once shown.
    if (isLocalCategoryEntry(m_setup) && window() != this) {
        // A page can be shown more than once; removing the filter first leaves a single
        // registration on the window.
        window()->removeEventFilter(this);
        window()->installEventFilter(this);
    }
    applyWidth();
}

bool ExpenseCategoryEntryPage::eventFilter(QObject* watched, QEvent* event)
{
    // Only reacts to the window's resize and passes on the base class's answer, so the watched
    // window still handles its own events.
    if (watched == window() && event->type() == QEvent::Resize)
        applyWidth();
    return QWidget::eventFilter(watched, event);
}

void ExpenseCategoryEntryPage::applyWidth()
{
    // Strictly above 600: a 600 px window keeps the narrow look, 601 px gets the wide one. Outside
    // the Local family the look is always narrow.
    const bool wide = isLocalCategoryEntry(m_setup) && window() != this && window()->width() > 600;
    // An unset look equals neither true nor false, so the first call always goes on. Later calls
    // stop here unless the threshold was crossed, which keeps a resize by drag cheap.
    if (m_wide == wide)
        return;
    // Must be read before the look is stored below: it tells a change of look from the first
    // styling, where the field has just been built.
    const bool rebuild = m_wide.has_value();
    m_wide = wide;
    m_title->setFont(theme::font(theme::kPoppins, wide ? 22 : 18, QFont::Bold));
    const int margin = wide ? 32 : 24;
    m_fields->setContentsMargins(margin, margin, margin, margin);
    m_fields->setSpacing(wide ? 28 : 20);
    m_save->setFont(theme::font(theme::kPoppins, wide ? 17 : 14, QFont::Medium));
    m_save->setIconSize(wide ? QSize(24, 24) : QSize(20, 20));
    m_save->setIcon(theme::icon(m_setup.saveIcon, wide ? 24 : 20, Qt::white));
    m_action->setFixedHeight(wide ? 58 : 52);
    if (rebuild)
        buildLibelleField(wide);
}

// The field draws its label with the fonts it was made with: a change of look makes a new one,
// which takes over the text, the error line and the focus.
void ExpenseCategoryEntryPage::buildLibelleField(bool wide)
{
    core::ui::OutlinedFieldStyle style;
    style.radius = 12;
    style.labelFont = theme::font(theme::kRoboto, wide ? 18 : 16);
    style.textFont = style.labelFont;
    auto* field = new core::ui::OutlinedField(QStringLiteral("Libellé du type de dépense"), m_setup.hint,
                                              m_setup.fieldIcon, style, m_fields->parentWidget());
    field->setObjectName(QStringLiteral("libelleField"));
    // The member points to the new field from here on, while the old one stays alive long enough
    // to be copied from. On the first call there is no old field and the new one simply goes to
    // the top of the layout.
    core::ui::OutlinedField* old = std::exchange(m_libelleController, field);
    if (!old) {
        m_fields->insertWidget(0, field);
        return;
    }
    field->setText(old->text());
    field->setErrorText(old->errorText());
    // Read before the old field is deleted, since the focus goes with it and a user typing during
    // a resize would lose the cursor.
    const bool focused = old->edit()->hasFocus();
    m_fields->replaceWidget(old, field);
    delete old;
    if (focused)
        field->edit()->setFocus();
}

// The church is read once per page. Without one the form stays open, but _ajouterTypeDepense()
// refuses every save.
void ExpenseCategoryEntryPage::_recupererEgliseLocale()
{
    m_egliseLocale = core::SessionChurch::current().name();
    if (!m_egliseLocale)
        _showSnackBar(m_setup.noChurchText, theme::kRed);
}

void ExpenseCategoryEntryPage::setBusy(bool busy)
{
    // The flag, not the disabled button alone, is what stops a second request; isBusy() reports it
    // too.
    m_isLoading = busy;
    m_save->setEnabled(!busy);
    m_action->showSecond(busy, isLocalCategoryEntry(m_setup));
}

// Checks the label first, then the church, then a save in progress, and only then sends. The Local
// family checks the trimmed label, so three blanks count as empty there, but the text is handed
// over as typed: " Loyer " keeps its blanks.
void ExpenseCategoryEntryPage::_ajouterTypeDepense()
{
    core::ui::FormRules rules;
    rules.add(m_libelleController,
              isLocalCategoryEntry(m_setup) ? core::ui::trimmedTextOf(m_libelleController)
                                            : core::ui::textOf(m_libelleController),
              {core::ui::required(m_setup.emptyLabelText)});
    if (!rules.run()) {
        if (m_setup.emptyLabelSnack)
            _showSnackBar(*m_setup.emptyLabelSnack, theme::kOrange);
        return;
    }
    if (!m_egliseLocale) {
        _showSnackBar(m_setup.saveWithoutChurchText, theme::kRed);
        return;
    }
    if (m_isLoading)
        return;
    setBusy(true);
    QPointer<ExpenseCategoryEntryPage> self(this);
    expenses::addCategory(
        m_setup.addPath, m_libelleController->text(), *m_egliseLocale, this, [self](const auto& read) {
            if (!self)
                return;
            // Done before the outcome is looked at, so that the form can be used again after a
            // failure.
            self->setBusy(false);
            if (!read) {
                // Problems that the general rules of FailureTexts do not word end up in
                // failureText(), which the concrete page supplies.
                const core::FailureTexts texts{
                    .general = QStringLiteral("Échec de l'ajout du type de dépense."),
                    .messageForm = core::MessageForm::TextOnly,
                    .otherwise = [self](const core::Problem& p) { return self->failureText(p); },
                    .write = true,
                };
                self->_showSnackBar(texts.text(read.problem()), theme::kRed);
                core::ui::OverlayDialog::noteWriteFailure(self, read.problem());
                return;
            }
            // The backend's own message wins; the fixed sentence stands in when the answer has
            // none.
            self->_showSnackBar(
                read.value().message.value_or(QStringLiteral("Type de dépense ajouté avec succès.")),
                theme::kGreen);
            self->m_libelleController->setText(QString());
            // Comes last because finishing hands true to the opener, which reloads its list. If
            // the form stands in no dialog, it stays open with an empty field.
            if (core::ui::OverlayDialog* dialog = core::ui::OverlayDialog::of(self))
                dialog->finish(QVariant(true));
        });
}

// The colour only counts in the Local family, where a new message also replaces the one on screen;
// elsewhere the argument is ignored.
void ExpenseCategoryEntryPage::_showSnackBar(const QString& message, const QColor& colour)
{
    if (!isLocalCategoryEntry(m_setup))
        core::ui::showSnackbar(this, core::ui::plainSnackbar(message));
    else
        core::ui::showSnackbar(
            this,
            core::ui::floatingSnackbar(message, colour, 3000, core::ui::Snackbar::Behaviour::ReplaceCurrent));
}

} // namespace shared
