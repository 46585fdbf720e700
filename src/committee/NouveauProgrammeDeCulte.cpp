/*
 * Builds the form that adds a service programme: day, label and hours. The constructor lays out a
 * header and a scrolling form, then reads the church from the session into a member that the save
 * uses later. Saving checks the fields first and the church second, sends the request, and on
 * success clears the fields and closes the dialog with true. Closing goes through one helper that
 * tolerates a missing or already finished dialog. The background is painted by hand, so some sizes
 * in the layout and in the painting have to agree.
 */
#include "committee/NouveauProgrammeDeCulte.h"

#include "committee/ProgrammeCulteApi.h"

#include "core/AppContext.h"
#include "core/backend/Diagnostics.h"
#include "core/backend/Json.h"
#include "core/backend/ReplyReader.h"
#include "core/session/ChurchName.h"
#include "core/session/SessionStore.h"
#include "core/ui/Controls.h"
#include "core/ui/FilledTextField.h"
#include "core/ui/FormRules.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"
#include "shared/PageKit.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace committee {

namespace theme = core::theme;
using core::theme::kPoppins;

namespace {

constexpr int kProgrammeFormRadius = 15;

// The border is transparent at rest and amber on focus, so an idle field shows only its white
// fill. An error has its own colour and widths.
core::ui::FieldStyle programmeFieldStyle()
{
    core::ui::FieldStyle style;
    style.labelFont = theme::font(kPoppins, 15);
    style.labelColor = core::theme::kGrey700;
    style.textFont = theme::font(kPoppins, 15);
    style.fill = Qt::white;
    style.paddingH = 16;
    style.paddingV = 14;
    style.radius = 10;
    style.enabledBorder = Qt::transparent;
    style.focusedBorder = theme::kAmber;
    style.focusedBorderWidth = 2;
    style.iconColor = theme::kBlueDeep;
    style.errorColor = core::theme::kFailure;
    style.errorFont = theme::font(kPoppins, 12);
    style.errorBorderWidth = 1;
    style.focusedErrorBorderWidth = 2;
    return style;
}

} // namespace

NouveauProgrammeDeCulte::NouveauProgrammeDeCulte(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("NouveauProgrammeDeCulte"));
    // With the 60-pixel header taken off, the scrolling part is between 440 and 640 pixels high.
    setMinimumSize(400, 500);
    setMaximumSize(600, 700);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("programmeFormHeader"));
    // The same 60 is used in paintEvent for the blue band behind this header. Change both
    // together, or the white title will run off its background.
    header->setFixedHeight(60);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 0, 8, 0);
    auto* title = core::ui::plainLabel(QStringLiteral("Ajouter Programme de Culte"),
                                       theme::font(kPoppins, 20, QFont::Bold), Qt::white, header);
    headerRow->addWidget(title, 1);
    auto* fermer =
        core::ui::roundIconButton(QStringLiteral("close"), Qt::white, QStringLiteral("Fermer"), header);
    fermer->setObjectName(QStringLiteral("fermerButton"));
    // An empty result marks a close without a save, as opposed to the true sent after one.
    connect(fermer, &QToolButton::clicked, this, [this] { closeWith(std::nullopt); });
    headerRow->addWidget(fermer);
    column->addWidget(header);

    // Must exist before the fields are built, because _buildTextField makes each of them a child
    // of this widget.
    m_form = new QWidget(this);
    m_form->setObjectName(QStringLiteral("programmeForm"));
    auto* form = new QVBoxLayout(m_form);
    // At the minimum width of 400 the two 24-pixel margins leave the fields at most 352 pixels.
    form->setContentsMargins(24, 24, 24, 24);
    form->setSpacing(20);
    auto* intro = core::ui::plainLabel(QStringLiteral("Entrez les détails du nouveau programme de culte."),
                                       theme::font(kPoppins, 16), core::theme::kGrey700, m_form);
    intro->setAlignment(Qt::AlignCenter);
    intro->setWordWrap(true);
    form->addWidget(intro);
    m_jourController =
        _buildTextField(QStringLiteral("Ex: Dimanche, Mercredi"), QStringLiteral("calendar_today"),
                        QStringLiteral("Jour du culte"), QStringLiteral("jourField"));
    form->addWidget(m_jourController);
    m_libelleController =
        _buildTextField(QStringLiteral("Ex: Culte d'adoration, Étude biblique"), QStringLiteral("bookmark"),
                        QStringLiteral("Libellé du culte"), QStringLiteral("libelleField"));
    form->addWidget(m_libelleController);
    m_heureController = _buildTextField(QStringLiteral("Ex: 09h00 - 11h00"), QStringLiteral("access_time"),
                                        QStringLiteral("Heure (début et fin)"), QStringLiteral("heureField"));
    form->addWidget(m_heureController);

    core::ui::FilledButtonLook saveLook;
    saveLook.font = theme::font(kPoppins, 16, QFont::DemiBold);
    saveLook.foreground = Qt::white;
    saveLook.background = theme::kAmber;
    saveLook.radius = 10;
    saveLook.fixedHeight = 50;
    saveLook.fullWidth = true;
    m_saveButton = new core::ui::FilledButton(QStringLiteral("Enregistrer le Programme"), saveLook, m_form);
    m_saveButton->setObjectName(QStringLiteral("enregistrerButton"));
    connect(m_saveButton, &QPushButton::clicked, this, &NouveauProgrammeDeCulte::_enregistrerProgramme);
    form->addSpacing(10);
    form->addWidget(m_saveButton);
    // The stretch takes up spare height, which keeps the fields together at the top of a tall
    // card.
    form->addStretch(1);

    // Lets the fields be reached when the card is lower than the form. Being resizable, the form
    // follows the width of the area, so the horizontal bar can stay off.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("programmeFormScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The area is made transparent so that the pale ground drawn in paintEvent shows through
    // behind the fields.
    scroll->setStyleSheet(core::ui::transparentScrollAreaStyle() + core::ui::thinScrollBarStyle());
    scroll->setWidget(m_form);
    column->addWidget(scroll, 1);

    // Runs last, when the widgets are in place, because it may already have to show an error
    // message.
    _recupererNomEglise();
}

core::ui::FilledTextField* NouveauProgrammeDeCulte::_buildTextField(const QString& hint, const QString& icon,
                                                                    const QString& label, const QString& name)
{
    auto* field = new core::ui::FilledTextField(label, icon, programmeFieldStyle(), m_form);
    field->setObjectName(name);
    field->edit()->setAccessibleName(label);
    // The hint shows only once the label has floated away, in a focused field.
    field->edit()->setProperty("programmeHint", hint);
    // The form watches the inner line edit, as that is the widget that receives the focus events.
    // The hint travels as a property on it, so one filter serves all the fields.
    field->edit()->installEventFilter(this);
    // The field takes ownership of the effect. A widget holds one graphics effect at a time, so
    // setting another would replace this shadow.
    auto* shadow = new QGraphicsDropShadowEffect(field);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 3);
    shadow->setColor(theme::blackAt(30));
    field->setGraphicsEffect(shadow);
    return field;
}

bool NouveauProgrammeDeCulte::eventFilter(QObject* watched, QEvent* event)
{
    // On FocusIn the stored hint becomes the placeholder, and on FocusOut it is emptied, leaving
    // the resting label alone. The cast yields null for anything but a line edit, which then
    // passes through untouched.
    if (auto* edit = qobject_cast<QLineEdit*>(watched);
        edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        edit->setPlaceholderText(event->type() == QEvent::FocusIn ? edit->property("programmeHint").toString()
                                                                  : QString());
    // The event is not consumed, so the line edit still handles its own focus change.
    return QFrame::eventFilter(watched, event);
}

void NouveauProgrammeDeCulte::paintEvent(QPaintEvent*)
{
    // The ground is filled before the clip is set. The clip then cuts the blue band to the rounded
    // card; without it the band's top corners would stick out as a square.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), kProgrammeFormRadius, kProgrammeFormRadius);
    painter.fillPath(card, theme::kPaleGround);
    painter.setClipPath(card);
    painter.fillRect(QRect(0, 0, width(), 60), theme::kBlueDeep);
}

void NouveauProgrammeDeCulte::_recupererNomEglise()
{
    // A missing session store differs from a session without a church name: only the first is
    // shown to the user at this point, while the second is just logged until a save is tried.
    const core::SessionStore* session = core::app().session;
    if (!session) {
        core::diag(QStringLiteral("Erreur lors de la récupération du nom de l'église"));
        showMessage(QStringLiteral("Erreur lors du chargement des informations de l'église."));
        return;
    }
    // Kept as a member, so the save uses the church found when the form was built and does not
    // read the session again.
    m_nomEglise = core::SessionChurch::current();
    if (!m_nomEglise.sessionText())
        core::diag(QStringLiteral("Nom de l'église non trouvé localement."));
    else
        core::diag(QStringLiteral("Nom de l'église récupéré: ") + *m_nomEglise.sessionText());
}

void NouveauProgrammeDeCulte::_enregistrerProgramme()
{
    // Ignores clicks while a save is running, which would otherwise store the programme twice.
    if (m_isLoading)
        return;
    const QString essentiel = QStringLiteral("Ce champ est essentiel pour le programme.");
    // All three fields go into one rule set and share the same message; nothing is sent unless the
    // whole set passes.
    const bool valid =
        core::ui::FormRules()
            .add(m_jourController, core::ui::textOf(m_jourController), {core::ui::required(essentiel)})
            .add(m_libelleController, core::ui::textOf(m_libelleController), {core::ui::required(essentiel)})
            .add(m_heureController, core::ui::textOf(m_heureController), {core::ui::required(essentiel)})
            .run();
    if (!valid)
        return;
    // An empty or placeholder church is never sent: the form asks for a login instead.
    if (!m_nomEglise.isNamed()) {
        showMessage(QStringLiteral("Veuillez vous connecter pour enregistrer un programme."));
        return;
    }
    // Comes after the last early return, because only the reply handler below lifts it. The church
    // name can be dereferenced in the call since isNamed was tested above.
    setBusy(true);
    programmes::saveProgramme(
        m_jourController->text(), m_libelleController->text(), m_heureController->text(), *m_nomEglise.name(),
        this, [this](const core::Outcome<QString>& outcome) {
            // Lifted before the outcome is read, so neither branch can leave the button blocked.
            setBusy(false);
            if (outcome) {
                showMessage(QStringLiteral("Programme enregistré avec succès ! 🎉"), true);
                // Matters when the form is not inside a dialog: closeWith then does nothing, and
                // the form stays open with empty fields for the next programme.
                _effacerChamps();
                // The user may have closed the dialog while the request ran. The programme is
                // saved all the same, but the finished dialog keeps the result it already has.
                if (!isClosed())
                    closeWith(QVariant(true));
                return;
            }
            // The lambdas below can use this text without capturing it because it is static. A
            // plain local would have to be captured.
            static const QString autre = QStringLiteral("Une erreur est survenue: ");
            static const core::FailureTexts texts{
                // A reply that says it failed is told as a failure, in its own words.
                .general = QStringLiteral("Réponse API inattendue."),
                .refusalLeadIn = QStringLiteral("Erreur lors de l'enregistrement : "),
                .messageForm = core::MessageForm::AnyValue,
                .transport = [](const core::Problem& p) { return autre + p.errorText; },
                .status =
                    [](const core::Problem& p) {
                        return QStringLiteral("Impossible de se connecter au serveur. Code: ") +
                               p.statusText();
                    },
                .notJson =
                    [](const core::Problem& p) {
                        return QStringLiteral("Erreur de format des données: ") + p.description;
                    },
                .shape = [](const core::Problem& p) { return autre + p.description; },
                .write = true,
            };
            // The fields are not cleared on this path, so the user can send the same entry again.
            showMessage(texts.text(outcome.problem()));
            core::ui::OverlayDialog::noteWriteFailure(this, outcome.problem());
        });
}

void NouveauProgrammeDeCulte::_effacerChamps()
{
    m_jourController->setText(QString());
    m_libelleController->setText(QString());
    m_heureController->setText(QString());
}

void NouveauProgrammeDeCulte::showMessage(const QString& message, bool success)
{
    core::ui::showSnackbar(this,
                           success ? core::ui::successSnackbar(message) : core::ui::plainSnackbar(message));
}

void NouveauProgrammeDeCulte::setBusy(bool busy)
{
    m_isLoading = busy;
    m_saveButton->setBusy(busy);
}

void NouveauProgrammeDeCulte::closeWith(const std::optional<QVariant>& result)
{
    // A dialog is finished at most once through here, and a form shown without a dialog ignores
    // the call.
    if (auto* dialog = core::ui::OverlayDialog::of(this); dialog && !dialog->isFinished())
        dialog->finish(result);
}

bool NouveauProgrammeDeCulte::isClosed() const
{
    // Without a surrounding dialog the form counts as open, since there is nothing that could have
    // ended.
    const auto* dialog = core::ui::OverlayDialog::of(this);
    return dialog && dialog->isFinished();
}

} // namespace committee
