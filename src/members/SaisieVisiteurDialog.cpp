/*
 * Records a visitor through a modal card made of a title, a scrolling form and a row of buttons.
 * Saving runs validate(), copies the fields into an entry and sends it; unless the dialog has
 * closed meanwhile, the reply ends the saving state and goes to a set of success and failure
 * steps. m_isSaving blocks a second save while one runs. m_mayHaveSaved remembers a save whose
 * result is unknown, and the destructor then calls m_onAdded, so the caller hears of it even if
 * the user simply quits. The card takes its size from the window and is measured again after each
 * validation.
 */
#include "members/SaisieVisiteurDialog.h"

#include "core/ui/Controls.h"
#include "core/ui/Snackbars.h"
#include "members/MembersApi.h"

#include "core/backend/BackendClient.h"
#include "core/backend/Json.h"
#include "core/backend/ReplyReader.h"
#include "core/session/ChurchName.h"
#include "core/ui/ChoiceField.h"
#include "core/ui/ConfirmAction.h"
#include "core/ui/FilledTextField.h"
#include "core/ui/FormRules.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/PickerField.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Theme.h"

#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace members {

namespace theme = core::theme;
using core::theme::kPoppins;

namespace {

using core::theme::kTeal;
// Used both for the layout's margins and in sizeHint(), which must agree on it.
constexpr int kMargin = 24;

// The one look for the text fields and, through choiceLook(), for the choice fields, so a change
// here keeps the whole form uniform.
core::ui::FieldStyle fieldStyle()
{
    core::ui::FieldStyle style;
    style.labelFont = theme::font(kPoppins, 15);
    style.labelColor = theme::kVisitorMuted;
    style.textFont = theme::font(kPoppins, 15);
    style.textColor = theme::kVisitorInk;
    style.fill = Qt::white;
    style.paddingH = 16;
    style.paddingV = 14;
    style.radius = 10;
    style.enabledBorder = theme::withOpacity(kTeal, 0.5);
    style.enabledBorderWidth = 1;
    style.focusedBorder = kTeal;
    style.focusedBorderWidth = 2;
    style.iconColor = kTeal;
    style.errorColor = theme::kFailure;
    style.errorFont = theme::font(kPoppins, 12);
    style.errorBorderWidth = 1;
    style.focusedErrorBorderWidth = 2;
    return style;
}

// The choice fields are outlined like the text fields; the label fills the box until a choice is made.
core::ui::ChoiceFieldLook choiceLook()
{
    core::ui::ChoiceFieldLook look;
    look.style = fieldStyle();
    look.arrowColor = theme::kVisitorMuted;
    // The combo box has no background or border of its own, because the outline around it comes
    // from look.style.
    look.comboSheet = theme::sheet(QStringLiteral(
        "QComboBox { background: transparent; border: none; color: $visitorInk; padding: 0; }"
        "QComboBox::drop-down { border: none; width: 28px; }"
        "QComboBox QAbstractItemView { background: white; color: $visitorInk; border: 1px solid "
        "$visitorBorder;"
        " outline: 0; padding: 4px; }"
        "QComboBox QAbstractItemView::item { min-height: 36px; padding-left: 8px; }"));
    look.plainListView = true;
    look.labelGap = 4;
    return look;
}

} // namespace

// --- SaisieVisiteurDialog ---

SaisieVisiteurDialog::SaisieVisiteurDialog(std::function<void()> onAdded, QWidget* parent)
    : core::ui::DialogCard(20, Qt::white, parent), m_onAdded(std::move(onAdded))
{
    setObjectName(QStringLiteral("SaisieVisiteurDialog"));
    setAttribute(Qt::WA_TranslucentBackground);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    // The gaps are added by hand, 20 under the title and 30 under the form. sizeHint() repeats
    // both numbers, so they have to change together.
    column->setSpacing(0);

    auto* title = new QLabel(QStringLiteral("Enregistrer un Nouveau Visiteur"), this);
    title->setObjectName(QStringLiteral("dialogTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    title->setFont(theme::font(theme::kMontserrat, 24, QFont::Bold));
    title->setStyleSheet(core::ui::textColourStyle(theme::kTeal));
    m_title = title;
    column->addWidget(title);
    column->addSpacing(20);

    // Created without a parent: the scroll area takes ownership of it in setWidget() below.
    m_form = new QWidget;
    m_form->setObjectName(QStringLiteral("visiteurForm"));
    auto* form = new QVBoxLayout(m_form);
    form->setContentsMargins(0, 4, 0, 4);
    form->setSpacing(16);
    const core::ui::FieldStyle style = fieldStyle();
    const auto field = [&](const QString& label, const QString& icon, const QString& name) {
        auto* f = new core::ui::FilledTextField(label, icon, style, m_form);
        f->setObjectName(name);
        return f;
    };
    // Equal stretch gives both fields half of the row. The top alignment keeps them level when
    // only one of them grows with an error message.
    const auto pair = [&](QWidget* left, QWidget* right) {
        auto* row = new QHBoxLayout;
        row->setSpacing(16);
        row->addWidget(left, 1, Qt::AlignTop);
        row->addWidget(right, 1, Qt::AlignTop);
        form->addLayout(row);
    };
    m_nomPrenomController =
        field(QStringLiteral("Nom et Prénom"), QStringLiteral("person"), QStringLiteral("nomPrenomField"));
    m_provenanceController =
        field(QStringLiteral("Provenance"), QStringLiteral("flag"), QStringLiteral("provenanceField"));
    pair(m_nomPrenomController, m_provenanceController);
    m_contactController =
        field(QStringLiteral("Contact"), QStringLiteral("phone"), QStringLiteral("contactField"));
    m_lieuHabitationController = field(QStringLiteral("Lieu d'habitation"), QStringLiteral("home"),
                                       QStringLiteral("lieuHabitationField"));
    pair(m_contactController, m_lieuHabitationController);
    m_dateVisiteController = field(QStringLiteral("Date de Visite (AAAA-MM-JJ)"),
                                   QStringLiteral("calendar_today"), QStringLiteral("dateVisiteField"));
    // The options are built by a function, so "today" is worked out when it runs and not fixed
    // when the dialog opens. The range ends today: a visit is not picked in the future.
    m_dateVisiteField = new core::ui::DateField(m_dateVisiteController->edit(), m_dateVisiteController, [] {
        core::ui::DatePickerOptions options;
        options.initialDate = QDate::currentDate();
        options.firstDate = QDate(2000, 1, 1);
        options.lastDate = QDate::currentDate();
        options.primary = kTeal;
        options.buttonColor = kTeal;
        return options;
    });
    // The picked day returns to the same field through setDay(), the call that also sets the
    // starting value.
    connect(m_dateVisiteField, &core::ui::DateField::picked, m_dateVisiteField, &core::ui::DateField::setDay);
    // The form starts on today's date, so the user touches this field only for an earlier visit.
    m_dateVisiteField->setDay(QDate::currentDate());
    // Its label is the longest: it stays whole above the date.
    m_dateVisiteController->setMinimumWidth(m_dateVisiteController->floatingLabelWidth());
    m_sexe = new core::ui::ChoiceField(
        QStringLiteral("Sexe"), QStringLiteral("wc"),
        core::ui::ChoiceField::sameValues({QStringLiteral("Masculin"), QStringLiteral("Féminin")}),
        choiceLook(), QString(), m_form);
    m_sexe->setObjectName(QStringLiteral("sexeField"));
    pair(m_dateVisiteController, m_sexe);
    // Each pair is the label shown and the value sent: choosing "Oui" puts "1" in the entry, "Non"
    // puts "0".
    m_chretien = new core::ui::ChoiceField(
        QStringLiteral("Chrétien(ne)"), QStringLiteral("church"),
        {{QStringLiteral("Oui"), QStringLiteral("1")}, {QStringLiteral("Non"), QStringLiteral("0")}},
        choiceLook(), QString(), m_form);
    m_chretien->setObjectName(QStringLiteral("chretienField"));
    // This field has no partner. The stretch takes the rest of the row, and resizeEvent() sets the
    // field's width.
    auto* lastRow = new QHBoxLayout;
    lastRow->addWidget(m_chretien, 0, Qt::AlignTop);
    lastRow->addStretch(1);
    form->addLayout(lastRow);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("visiteurFormScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The form follows the width of the viewport. With the horizontal bar switched off, a form
    // wider than that would be cut, which is why sizeHint() reserves its minimum width.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The second selector reaches the form inside the viewport; without it the form would paint
    // its own background over the card.
    m_scroll->setStyleSheet(theme::sheet(QStringLiteral(
        "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
        "QScrollBar:vertical { width: 8px; background: transparent; margin: 0; }"
        "QScrollBar::handle:vertical { background: rgba($black, 60); border-radius: 4px; min-height: 30px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }")));
    m_scroll->setWidget(m_form);
    // Only the form stretches, so when the card is short the form scrolls while the title and the
    // buttons stay in view.
    column->addWidget(m_scroll, 1);
    column->addSpacing(30);

    // The buttons sit in a widget of their own so that sizeHint() can measure them as one row.
    m_actions = new QWidget(this);
    auto* actions = new QHBoxLayout(m_actions);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(12);
    actions->addStretch(1);
    auto* quitter = new QPushButton(QStringLiteral("Quitter"), m_actions);
    quitter->setObjectName(QStringLiteral("quitterButton"));
    quitter->setCursor(Qt::PointingHandCursor);
    quitter->setFont(theme::font(kPoppins, 15, QFont::Medium));
    quitter->setStyleSheet(theme::sheet(
        QStringLiteral("QPushButton { color: $visitorDark; background: transparent; border: none;"
                       " padding: 10px 16px; border-radius: 8px; }"
                       "QPushButton:hover { background: rgba($visitorDark, 20); }")));
    connect(quitter, &QPushButton::clicked, this, &SaisieVisiteurDialog::close);
    actions->addWidget(quitter);
    core::ui::FilledButtonLook saveLook;
    saveLook.font = theme::font(kPoppins, 15, QFont::Medium);
    saveLook.background = kTeal;
    saveLook.hover = theme::kTeal800;
    saveLook.pressed = saveLook.hover;
    saveLook.disabled = theme::kSeaGreen;
    saveLook.radius = 8;
    saveLook.minimumSize = QSize(0, 44);
    saveLook.fullWidth = false;
    saveLook.ringStroke = 2;
    saveLook.ringDiameter = 16;
    saveLook.busyText = QStringLiteral("Enregistrement...");
    saveLook.icon = QStringLiteral("save");
    saveLook.iconSize = 20;
    saveLook.padding = QMargins(20, 10, 20, 10);
    saveLook.busyIndent = 24;
    saveLook.ringGap = 10;
    m_saveButton = new core::ui::FilledButton(QStringLiteral("Enregistrer"), saveLook, m_actions);
    m_saveButton->setObjectName(QStringLiteral("enregistrerButton"));
    connect(m_saveButton, &QPushButton::clicked, this, &SaisieVisiteurDialog::_enregistrerVisiteur);
    actions->addWidget(m_saveButton);
    column->addWidget(m_actions);
    // Puts the flag and the button in the same idle state from the start.
    setSaving(false);
}

// The preferred size is 60 % of the window's width for the form, plus the margins. In a window
// 1280 wide the form gets 768 and the card 768 + 48 = 816, provided the fields need no more. A
// card that is its own window has nothing to measure against and starts from 600.
QSize SaisieVisiteurDialog::sizeHint() const
{
    const QWidget* w = window();
    // A narrow window gives the form no less than its fields need beside the scroll bar.
    const int formWidth =
        qMax(w && w != this ? int(w->width() * 0.6) : 600,
             m_form->minimumSizeHint().width() + m_scroll->verticalScrollBar()->sizeHint().width());
    // The title wraps, so its height depends on the form width just found. The other terms are the
    // two margins, the two gaps, the form and the button row.
    const int height = 2 * kMargin + m_title->heightForWidth(formWidth) + 20 + m_form->sizeHint().height() +
                       30 + m_actions->sizeHint().height();
    return {formWidth + 2 * kMargin, height};
}

// Keeps the lone last field in proportion to the window, at 28 % of its width but at least 160:
// 1280 gives 358, while 500 would give 140 and so gets 160.
void SaisieVisiteurDialog::resizeEvent(QResizeEvent* event)
{
    core::ui::DialogCard::resizeEvent(event);
    if (const QWidget* w = window(); w && w != this)
        m_chretien->setFixedWidth(qMax(160, int(w->width() * 0.28)));
}

// Checks the required fields and then resizes the card, whether or not the check passed, since
// messages may have appeared or gone. Origin, contact and place of residence have no rule and may
// be left empty.
bool SaisieVisiteurDialog::validate()
{
    // Every choice has a value that is not empty: a value is a choice made.
    const bool valid =
        core::ui::FormRules()
            .add(m_nomPrenomController, core::ui::trimmedTextOf(m_nomPrenomController),
                 {core::ui::required(QStringLiteral("Veuillez entrer le nom et le prénom."))})
            .add(m_dateVisiteController, core::ui::textOf(m_dateVisiteController),
                 {core::ui::required(QStringLiteral("Veuillez sélectionner la date de visite."))})
            .add(m_sexe, core::ui::choiceOf(m_sexe),
                 {core::ui::required(QStringLiteral("Veuillez sélectionner le sexe."))})
            .add(m_chretien, core::ui::choiceOf(m_chretien),
                 {core::ui::required(QStringLiteral("Veuillez indiquer si la personne est chrétienne."))})
            .run();
    // The messages change the height of the form, so its layout is recomputed before sizeHint() is
    // read below; otherwise the card would be sized from the old layout.
    m_form->adjustSize();
    m_form->layout()->invalidate();
    m_form->layout()->activate();
    updateGeometry();
    // The card grows with the messages, up to the room the window leaves, and stays centred.
    if (auto* dialog = core::ui::OverlayDialog::of(this)) {
        // Leaves 40 pixels free on each side and 24 above and below: an overlay of 1000 by 700
        // leaves room for 920 by 652.
        const QSize room = dialog->size() - QSize(80, 48);
        // The room is first raised to the card's minimum size, so a very small window does not
        // shrink the card below it.
        const QSize size = sizeHint().boundedTo(room.expandedTo(minimumSize()));
        setGeometry(QRect(
            QPoint((dialog->width() - size.width()) / 2, (dialog->height() - size.height()) / 2), size));
    }
    return valid;
}

// Tells the caller about a save that may have reached the server. It happens here so that it
// covers each way the dialog can go, not only the "Quitter" button.
SaisieVisiteurDialog::~SaisieVisiteurDialog()
{
    if (m_mayHaveSaved && m_onAdded)
        m_onAdded();
}

// The flag and the button's busy look change together here, so that the guard in
// _enregistrerVisiteur() matches what the user sees.
void SaisieVisiteurDialog::setSaving(bool saving)
{
    m_isSaving = saving;
    m_saveButton->setBusy(saving);
}

// Ends the overlay without a result. A card that is not in an overlay is left as it is.
void SaisieVisiteurDialog::close()
{
    if (auto* dialog = core::ui::OverlayDialog::of(this))
        dialog->finish(std::nullopt);
}

// A card outside an overlay counts as open, so replies are still handled there.
bool SaisieVisiteurDialog::isClosed() const
{
    const auto* dialog = core::ui::OverlayDialog::of(this);
    return dialog && dialog->isFinished();
}

void SaisieVisiteurDialog::_enregistrerVisiteur()
{
    // The order matters: while a save runs, a further click returns before the form is validated
    // and resized again.
    if (m_isSaving || !validate())
        return;
    setSaving(true);

    // The church is read from the session at each save, not kept from when the dialog opened.
    // Without a name nothing is sent, and the saving state has to be undone before returning.
    const std::optional<QString> church = core::SessionChurch::current().name();
    if (!church) {
        setSaving(false);
        core::ui::showFloatingSnackBar(
            this, QStringLiteral("Nom de l'église locale non trouvé. Veuillez vous reconnecter."),
            theme::kRedBright);
        return;
    }

    // The entry is a copy, so later edits in the form do not alter what is sent. The two choices
    // have passed validate(), so their empty fallbacks are not expected to be used.
    const api::VisiteurEntry entry{
        .nomPrenom = m_nomPrenomController->text().trimmed(),
        .provenance = m_provenanceController->text().trimmed(),
        .contact = m_contactController->text().trimmed(),
        .lieuHabitation = m_lieuHabitationController->text().trimmed(),
        .sexe = m_sexe->value().value_or(QString()),
        .chretien = m_chretien->value().value_or(QString()),
        .egliseLocale = *church,
        .dateVisite = m_dateVisiteField->day().value_or(QDate()),
    };
    const core::ui::WriteSteps<core::Accepted> steps{
        .kind = core::ui::WriteKind::Save,
        .succeeded =
            [this](const core::Accepted&) {
                // If an earlier try timed out and this one succeeds, the flag is still set.
                // Clearing it stops the destructor from calling m_onAdded a second time.
                m_mayHaveSaved = false; // the list is read again now
                core::ui::showFloatingSnackBar(this, QStringLiteral("Visiteur enregistré avec succès !"),
                                               core::theme::kGreen);
                if (m_onAdded)
                    m_onAdded();
                // Closing comes last, so nothing here touches the card once its overlay is
                // finished.
                close();
            },
        .failureText =
            [](const core::Problem& problem) {
                static const QString connection = QStringLiteral("Erreur de connexion: ");
                // Both this table and the prefix above are static: they are built once, and the
                // inner lambdas can use the prefix without a capture.
                static const core::FailureTexts texts{
                    .transport = [](const core::Problem& p) { return connection + p.errorText; },
                    .status =
                        [](const core::Problem& p) {
                            return QStringLiteral("Erreur de connexion au serveur: ") + p.statusText();
                        },
                    .notJson = [](const core::Problem& p) { return connection + p.description; },
                    .shape = [](const core::Problem& p) { return connection + p.description; },
                    .refused =
                        [](const core::Problem& p) {
                            // A refusal should carry the server's own words, with a general
                            // sentence as fallback. Reading them can fail in turn, and that is
                            // then reported with the connection prefix.
                            const core::Outcome<QString> words = core::textRefusalWords(
                                p, QStringLiteral("Une erreur inconnue est survenue."));
                            if (!words)
                                return connection + words.problem().description;
                            return QStringLiteral("Erreur lors de l'enregistrement: ") + words.value();
                        },
                };
                return texts.text(problem);
            },
        .sayFailure =
            [this](const QString& text, const core::Problem&) {
                core::ui::showFloatingSnackBar(this, text, theme::kRedBright);
            },
        // The list is read again when the dialog closes.
        .reload = [this] { m_mayHaveSaved = true; },
    };
    // The callback holds its own copy of the steps, because the local one is gone once this
    // function returns.
    api::saveVisiteur(entry, this, [this, steps](const core::Outcome<core::Accepted>& outcome) {
        // Closed meanwhile: the outcome is dropped, as the user left.
        if (isClosed())
            return;
        // The button is freed before the outcome is reported, so that after a failure the user can
        // try again at once.
        setSaving(false);
        core::ui::reportWrite(outcome, steps);
    });
}

} // namespace members
