/*
 * Shows a form for a new cell, checks it, saves it through the API and tells the result in a
 * snackbar. The constructor builds the widgets, and the save button leads to _submitForm(), which
 * validates, locks the button and sends the trimmed texts. The outcome either clears the form and
 * closes the page or unlocks it with the texts kept. Two flags carry the state: m_isLoading stops
 * a second submit, and m_mayHaveSaved remembers a write whose result is uncertain. When that
 * second flag is still set at destruction, the caller's callback runs so that its list can be
 * refreshed.
 */
#include "members/SaisieDesCellulesPage.h"

#include "core/format/PlainText.h"
#include "core/ui/ConfirmAction.h"
#include "core/ui/Controls.h"
#include "core/ui/Snackbars.h"
#include "members/MembersApi.h"

#include "core/AppContext.h"
#include "core/backend/BackendClient.h"
#include "core/backend/Diagnostics.h"
#include "core/backend/Json.h"
#include "core/backend/ReplyReader.h"
#include "core/session/ChurchName.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/FilledTextField.h"
#include "core/ui/FormRules.h"
#include "core/ui/Navigator.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace members {

namespace theme = core::theme;
using core::theme::kPoppins;

namespace {

// The card's content is at most 500 wide, inside the card's padding and its shadow's margin.
constexpr int kCardWidth = 500 + 2 * 10 + 2 * 24 + 2 * 12;
// One text serves both a fault of the connection and a refusal whose words could not be read.
const QString kConnectionFailure =
    QStringLiteral("Erreur de connexion : Vérifiez votre connexion internet ou contactez l'administrateur.");

// Must stay above kCellSaveTexts, which copies it during start-up: objects at namespace scope in
// one source file are initialised from top to bottom.
const QString kCellSaveFailed = QStringLiteral("Erreur lors de l'enregistrement de la cellule.");

// The line's words, for a fault of the line and for a reply whose words cannot be read; the client's
// own replace them after a time-out, unlogged.
QString cellSaveLineFailure(const core::Problem& problem, const QString& why)
{
    // Only a request that cannot have been written is logged here; the text returned is the same
    // in both cases.
    if (!core::mayHaveBeenWritten(problem))
        core::diag(QStringLiteral("Error during HTTP request (catch block): ") + why);
    return kConnectionFailure;
}

// A reply that is no JSON, or not the one expected: its status and the start of its body (logged
// whole).
QString cellSaveUnexpectedReply(const core::Problem& problem)
{
    core::diag(
        core::format::joined({QStringLiteral("Erreur lors du décodage JSON de la réponse: "),
                              problem.description, QStringLiteral(". Réponse brute: "), problem.body}));
    // The user sees at most 100 characters of the body. A reply of 250 is cut to its first 100,
    // one of 40 is shown whole, and the dots follow in both cases.
    return QStringLiteral("Réponse inattendue du serveur. Code: ") + problem.statusText() +
           QStringLiteral(". Contenu: ") + problem.body.left(100) + QStringLiteral("...");
}

// A status carries the words of the reply that came with it, as a refusal does.
const core::FailureTexts kCellSaveTexts{
    .general = kCellSaveFailed,
    .status =
        [](const core::Problem& p) {
            // The words come from the reply when they can be read. If they cannot, the text falls
            // back to that of a connection fault, with the reason passed on for the log.
            const core::Outcome<QString> words = core::textRefusalWords(p, kCellSaveFailed);
            return words ? words.value() : cellSaveLineFailure(p, words.problem().description);
        },
    .notJson = [](const core::Problem& p) { return cellSaveUnexpectedReply(p); },
    .shape = [](const core::Problem& p) { return cellSaveUnexpectedReply(p); },
    .otherwise = [](const core::Problem& p) { return cellSaveLineFailure(p, core::problemCause(p)); },
};

// A white card with rounded corners on a soft shadow of black at 24 %.
core::ui::ElevatedCard* shadowCard(qreal radius, qreal blur, int offset, QWidget* parent)
{
    core::ui::CardLook look;
    look.radius = radius;
    look.blur = blur;
    look.shadowOffset = QPoint(0, offset);
    // 60 out of 255 is about 0.235, the 24 % named above.
    look.shadowColor = theme::blackAt(60);
    return new core::ui::ElevatedCard(look, 0, parent);
}

} // namespace

SaisieDesCellulesPage::SaisieDesCellulesPage(const core::SessionChurch& sessionChurch,
                                             std::function<void()> onAdded, QWidget* parent)
    : QWidget(parent), m_church(sessionChurch), m_onAdded(std::move(onAdded))
{
    setObjectName(QStringLiteral("SaisieDesCellulesPage"));
    // paintEvent() fills the whole widget, so Qt need not clear the background first. The two
    // belong together: painting less would leave stale pixels.
    setAttribute(Qt::WA_OpaquePaintEvent);

    auto* pageScroll = new QScrollArea(this);
    pageScroll->setFrameShape(QFrame::NoFrame);
    pageScroll->setWidgetResizable(true);
    // The scroll area, its viewport and its content are transparent so that the gradient painted
    // by the page shows through them.
    pageScroll->setStyleSheet(theme::sheet(QStringLiteral(
        "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
        "QScrollBar:vertical { width: 8px; background: transparent; margin: 0; }"
        "QScrollBar::handle:vertical { background: rgba($black, 60); border-radius: 4px; min-height: 30px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }")));
    // Created without a parent because setWidget() below takes ownership. Its layout is in place
    // before that call, as QScrollArea expects.
    auto* centre = new QWidget;
    auto* centreLayout = new QVBoxLayout(centre);
    centreLayout->setContentsMargins(40, 24, 40, 24);
    pageScroll->setWidget(centre);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(pageScroll);

    // The dialog card: radius 20, its content at most 500 wide.
    m_card = shadowCard(20, 24, 8, centre);
    m_card->setObjectName(QStringLiteral("celluleCard"));
    m_card->setContentsMargins(12, 12, 12, 20);
    // The starting width, 500 + 20 + 48 + 24 = 592; resizeEvent() narrows it on small windows.
    m_card->setFixedWidth(kCardWidth);
    auto* card = new QVBoxLayout(m_card);
    // In each sum the first number repeats the card's own margin set above and the second is the
    // padding. All four sides come to 36, since 20 + 16 equals 12 + 24.
    card->setContentsMargins(12 + 24, 12 + 24, 12 + 24, 20 + 16);
    card->setSpacing(0);
    // Equal stretches above and below keep the card in the middle of a tall window. In a low one
    // they shrink away and the page scrolls.
    centreLayout->addStretch(1);
    centreLayout->addWidget(m_card, 0, Qt::AlignHCenter);
    centreLayout->addStretch(1);

    auto* title = new QLabel(QStringLiteral("Saisie des Cellules"), m_card);
    title->setObjectName(QStringLiteral("formTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(theme::font(theme::kMontserrat, 22, QFont::Bold));
    title->setStyleSheet(core::ui::textColourStyle(theme::kGreenDark));
    card->addWidget(title);
    card->addSpacing(20);

    auto* form = new QVBoxLayout;
    form->setContentsMargins(10, 10, 10, 10);
    form->setSpacing(0);

    auto* church = shadowCard(15, 12, 4, m_card);
    church->setObjectName(QStringLiteral("egliseCard"));
    church->setContentsMargins(6, 4, 6, 10);
    auto* churchColumn = new QVBoxLayout(church);
    // Built like the sums of the outer card: the card's own margin first, then 18 of padding on
    // each side.
    churchColumn->setContentsMargins(6 + 18, 4 + 18, 6 + 18, 10 + 18);
    churchColumn->setSpacing(10);
    auto* churchIcon = new QLabel(church);
    // The screen's pixel ratio is passed along so that the icon can be sharp on dense displays; at
    // a ratio of 2, its 40 px cover 80 device pixels.
    churchIcon->setPixmap(
        theme::iconPixmap(QStringLiteral("church"), 40, theme::kGreenDark, devicePixelRatioF()));
    churchColumn->addWidget(churchIcon, 0, Qt::AlignHCenter);
    auto* churchName = new QLabel(QStringLiteral("Église Locale: ") + m_church.shownName(), church);
    churchName->setObjectName(QStringLiteral("egliseLabel"));
    // The church name is data, so it is shown letter for letter. Without this, QLabel would render
    // a name that looks like markup as rich text.
    churchName->setTextFormat(Qt::PlainText);
    churchName->setWordWrap(true);
    churchName->setAlignment(Qt::AlignCenter);
    churchName->setFont(theme::font(kPoppins, 19, QFont::Bold));
    churchName->setStyleSheet(core::ui::textColourStyle(theme::kGreen800));
    churchColumn->addWidget(churchName);
    form->addWidget(church);
    // The gap is meant to be 25, of which the church card already brings 10 as its bottom margin,
    // so 15 is added.
    form->addSpacing(25 - 10);

    m_nomCellule = _buildFormField(QStringLiteral("Nom de la Cellule"), QStringLiteral("group"),
                                   QStringLiteral("nomCelluleField"));
    m_responsable = _buildFormField(QStringLiteral("Responsable de la Cellule"), QStringLiteral("person"),
                                    QStringLiteral("responsableField"));
    m_quartier = _buildFormField(QStringLiteral("Quartier"), QStringLiteral("location_on"),
                                 QStringLiteral("quartierField"));
    m_jour = _buildFormField(QStringLiteral("Jour (ex: Dimanche, Lundi)"), QStringLiteral("calendar_today"),
                             QStringLiteral("jourField"));
    m_horaire = _buildFormField(QStringLiteral("Horaire (ex: 19h00 - 21h00)"), QStringLiteral("access_time"),
                                QStringLiteral("horaireField"));
    // The gap goes only between fields, so five fields get four gaps of 20. The loop's order is
    // the order on screen.
    bool first = true;
    for (auto* field : {m_nomCellule, m_responsable, m_quartier, m_jour, m_horaire}) {
        if (!first)
            form->addSpacing(20);
        first = false;
        form->addWidget(field);
    }
    form->addSpacing(35);

    // The busy text, the ring and their spacing belong to the look as well; setBusy() switches the
    // button to them while a save runs.
    core::ui::FilledButtonLook saveLook;
    saveLook.font = theme::font(kPoppins, 19, QFont::DemiBold);
    saveLook.background = core::theme::kGreen;
    saveLook.hover = theme::kGreen600;
    // Copied from hover, so it has to follow the line that sets it.
    saveLook.pressed = saveLook.hover;
    saveLook.disabled = theme::kGreen300;
    saveLook.radius = 15;
    saveLook.minimumSize = QSize(0, 0);
    saveLook.fullWidth = false;
    saveLook.ringStroke = 2.5;
    saveLook.ringDiameter = 24;
    saveLook.busyText = QStringLiteral("Enregistrement en cours...");
    saveLook.icon = QStringLiteral("save");
    saveLook.iconSize = 28;
    saveLook.padding = QMargins(16, 18, 16, 18);
    saveLook.busyIndent = 40;
    saveLook.ringGap = 12;
    saveLook.ringMinLeft = 16;
    m_saveButton = new core::ui::FilledButton(QStringLiteral("Enregistrer la Cellule"), saveLook, m_card);
    m_saveButton->setObjectName(QStringLiteral("enregistrerButton"));
    connect(m_saveButton, &QPushButton::clicked, this, &SaisieDesCellulesPage::_submitForm);
    form->addWidget(m_saveButton);
    form->addSpacing(10);

    auto* quitter = new QPushButton(QStringLiteral("Quitter"), m_card);
    quitter->setObjectName(QStringLiteral("quitterButton"));
    quitter->setCursor(Qt::PointingHandCursor);
    quitter->setFont(theme::font(kPoppins, 16));
    // The placeholder %1 is filled by arg() after theme::sheet() has processed the rest of the
    // sheet.
    quitter->setStyleSheet(
        theme::sheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none;"
                                    " padding: 8px 16px; border-radius: 8px; }"
                                    "QPushButton:hover { background: rgba($grey700, 20); }"))
            .arg(theme::kGrey700.name()));
    // This is the page's own close(), which hides QWidget::close() and leaves through the
    // Navigator.
    connect(quitter, &QPushButton::clicked, this, &SaisieDesCellulesPage::close);
    form->addWidget(quitter, 0, Qt::AlignHCenter);
    // The form layout has no parent until it is added here. Its widgets were created with a parent
    // already, so they are owned from the start.
    card->addLayout(form);
    // Brings the flag and the button into step. It has to come after the button's creation,
    // because setBusy() uses it.
    setBusy(false);
}

// Creates one field in the look that all five share. The card becomes its parent and must exist by
// then; the caller puts the field into the layout.
core::ui::FilledTextField* SaisieDesCellulesPage::_buildFormField(const QString& label, const QString& icon,
                                                                  const QString& objectName)
{
    core::ui::FieldStyle style;
    style.labelFont = theme::font(kPoppins, 16);
    style.labelColor = theme::kGreenDark;
    style.textFont = theme::font(kPoppins, 16);
    style.textColor = theme::kGrey900;
    style.fill = theme::whiteAt(230);
    style.paddingH = 20;
    style.paddingV = 15;
    style.radius = 15;
    style.enabledBorder = theme::kGreen400;
    style.enabledBorderWidth = 1;
    style.focusedBorder = theme::kGreenDark;
    style.focusedBorderWidth = 2;
    style.iconColor = theme::kGreenDark;
    style.errorColor = core::theme::kFailure;
    style.errorFont = theme::font(kPoppins, 12);
    // Errors use the width of a focused border, 2 instead of the usual 1, so a failed field stands
    // out even without the focus.
    style.errorBorderWidth = 2;
    style.focusedErrorBorderWidth = 2;
    auto* field = new core::ui::FilledTextField(label, icon, style, m_card);
    field->setObjectName(objectName);
    return field;
}

void SaisieDesCellulesPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, theme::kGreen50);
    gradient.setColorAt(1, theme::kGreen100);
    painter.fillRect(rect(), gradient);
}

void SaisieDesCellulesPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Leaves 24 px on each side, within the limits 320 and 592. A page 500 wide gets a card of
    // 452; from 640 on the card keeps its full 592, and below 368 it stays at 320.
    m_card->setFixedWidth(qMax(320, qMin(kCardWidth, width() - 48)));
}

// The flag blocks _submitForm() and the button shows the state, so they should be changed only
// together, through here.
void SaisieDesCellulesPage::setBusy(bool busy)
{
    m_isLoading = busy;
    m_saveButton->setBusy(busy);
}

bool SaisieDesCellulesPage::validate()
{
    // Each text is sent trimmed: blanks alone fail as an empty text does. The church is checked
    // once the fields pass.
    return core::ui::FormRules()
        .add(m_nomCellule, core::ui::trimmedTextOf(m_nomCellule),
             {core::ui::required(QStringLiteral("Veuillez entrer le nom de la cellule."))})
        .add(m_responsable, core::ui::trimmedTextOf(m_responsable),
             {core::ui::required(QStringLiteral("Veuillez entrer le nom du responsable."))})
        .add(m_quartier, core::ui::trimmedTextOf(m_quartier),
             {core::ui::required(QStringLiteral("Veuillez entrer le quartier."))})
        .add(m_jour, core::ui::trimmedTextOf(m_jour),
             {core::ui::required(QStringLiteral("Veuillez entrer le jour de la cellule."))})
        .add(m_horaire, core::ui::trimmedTextOf(m_horaire),
             {core::ui::required(QStringLiteral("Veuillez entrer l'horaire."))})
        .gate([this] { return m_church.isNamed(); },
              QStringLiteral("Nom de l'église locale non trouvé. Veuillez vous reconnecter."),
              [this](const QString& message) {
                  // No single field is at fault when the church is missing, so the message appears
                  // as a snackbar rather than under a field.
                  _showCustomSnackBar(core::theme::kRedBright, QStringLiteral("error_outline"), message);
              })
        .run();
}

SaisieDesCellulesPage::~SaisieDesCellulesPage()
{
    // Covers a save that failed without a clear answer: the cell may exist, so the list is
    // refreshed once the page goes. The callback runs during destruction and must not use the
    // page. Calling an empty std::function would throw, hence the second test.
    if (m_mayHaveSaved && m_onAdded)
        m_onAdded();
}

void SaisieDesCellulesPage::close()
{
    // Pops only when the page is on top and another one lies beneath it. Otherwise a late reply
    // could remove a page opened since, or the last one could vanish. In those cases nothing
    // happens and the form stays.
    if (auto* nav = core::ui::Navigator::of(this); nav && nav->depth() > 1 && nav->top() == this)
        nav->pop();
}

void SaisieDesCellulesPage::_submitForm()
{
    // The flag is tested first, so a second click during a save neither validates again nor sends
    // the cell twice.
    if (m_isLoading || !validate())
        return;
    setBusy(true);

    // The texts are trimmed just as validate() trimmed them, so what is sent is what was checked.
    // Dereferencing the church name relies on the gate there, which refuses a church without a
    // name.
    const api::CelluleEntry entry{
        .nomCellule = m_nomCellule->text().trimmed(),
        .responsable = m_responsable->text().trimmed(),
        .quartier = m_quartier->text().trimmed(),
        .jour = m_jour->text().trimmed(),
        .horaire = m_horaire->text().trimmed(),
        .egliseLocale = *m_church.name(),
    };
    const core::ui::WriteSteps<std::optional<QString>> steps{
        .kind = core::ui::WriteKind::Save,
        .succeeded =
            [this](const std::optional<QString>& message) {
                // Shown while the page is still in place, because the snackbar is looked up from
                // this widget. A reply without its own message gets the standard text.
                _showCustomSnackBar(core::theme::kGreen, QStringLiteral("check_circle_outline"),
                                    message.value_or(QStringLiteral("Cellule enregistrée avec succès.")));
                // close() can leave the page standing, so the fields are emptied for the next
                // cell. Old error texts are removed with them.
                for (auto* field : {m_nomCellule, m_responsable, m_quartier, m_jour, m_horaire}) {
                    field->setErrorText(QString());
                    field->setText(QString());
                }
                // Cleared before the callback, so the destructor does not call it a second time.
                // If a first try ended uncertain and set the flag, and a second succeeds, one
                // refresh covers both.
                m_mayHaveSaved = false; // the list is read again now
                if (m_onAdded)
                    m_onAdded();
                setBusy(false);
                // Comes last, so nothing in this function touches the page after it has been
                // popped.
                close();
            },
        .failureText = [](const core::Problem& problem) { return kCellSaveTexts.text(problem); },
        .sayFailure =
            [this](const QString& text, const core::Problem& problem) {
                // A fault of the line, or words of a refusal that cannot be read, show as the line's.
                const bool answered = problem.kind != core::ProblemKind::Transport;
                // A reply that is not JSON or has an unexpected shape still proves that the server
                // answered, so it gets the error icon. A status whose words cannot be read gets
                // the offline icon, to match the connection text shown with it.
                const bool readable = problem.kind == core::ProblemKind::NotJson ||
                                      problem.kind == core::ProblemKind::Shape ||
                                      core::textRefusalWords(problem, QString()).ok();
                _showCustomSnackBar(core::theme::kRedBright,
                                    answered && readable ? QStringLiteral("error_outline")
                                                         : QStringLiteral("wifi_off"),
                                    text);
                // Unlocks the button for another try; the fields keep what was typed.
                setBusy(false);
            },
        // The list is read again when the page closes.
        .reload = [this] { m_mayHaveSaved = true; },
        .wordsRefusedRedirect = false,
    };
    // The steps are captured by value, because the reply can arrive after _submitForm() has
    // returned and its local variable is gone.
    api::saveCellule(entry, this, [steps](const core::Outcome<std::optional<QString>>& outcome) {
        core::ui::reportWrite(outcome, steps);
    });
}

void SaisieDesCellulesPage::_showCustomSnackBar(const QColor& color, const QString& icon,
                                                const QString& message)
{
    // The notices for a missing church, a success and a failure all pass through here, so they
    // share one look and differ only in colour, icon and text.
    core::ui::showIconSnackBar(this, color, icon, message);
}

} // namespace members
