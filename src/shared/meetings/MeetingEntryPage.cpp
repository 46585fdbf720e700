/*
 * Shows the form that records a new meeting, with an optional PDF, and sends it. The body is a
 * stack of three pages: a progress ring, a "no church" text and the form; the church read from the
 * session just after construction picks the page. Saving checks the fields, locks the form through
 * setBusy, reads the picked file and calls reunions::saveReunion, whose callback unlocks the form
 * and reports in a snackbar. The picked file is remembered only as a path and a name until then.
 */
#include "shared/meetings/MeetingEntryPage.h"

#include "core/AppContext.h"
#include "core/backend/Diagnostics.h"
#include "core/format/DateText.h"
#include "core/platform/FilePicker.h"
#include "core/session/ChurchName.h"
#include "core/ui/AmountField.h"
#include "core/ui/Controls.h"
#include "core/ui/ElidedLabel.h"
#include "core/ui/FilledTextField.h"
#include "core/ui/MultiLineField.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/PickerField.h"
#include "core/ui/Progress.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"
#include "core/ui/TimePicker.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace shared {

namespace theme = core::theme;
using core::theme::kPoppins;

namespace {

// Used twice: as the page shown in place of the form, and as the message when a save is tried
// without a church.
const QString kReunionFormNoChurch =
    QStringLiteral("Le nom de l'église n'est pas disponible. Veuillez vous reconnecter.");
const QString kReunionFormConnection =
    QStringLiteral("Erreur de connexion au serveur. Veuillez vérifier votre connexion.");

// Shared by the four single-line fields. The agenda is another kind of widget and repeats the
// fill, border, radius and padding in its own style sheet, so a change of look has to be made in
// both places.
core::ui::FieldStyle reunionFieldStyle()
{
    core::ui::FieldStyle style;
    style.labelFont = theme::font(kPoppins, 14);
    style.labelColor = theme::kDeepPurple800;
    style.textFont = theme::font(kPoppins, 16);
    style.fill = theme::kDeepPurple50;
    style.paddingH = 16;
    style.paddingV = 16;
    style.radius = 12;
    style.enabledBorder = theme::kDeepPurple100;
    style.focusedBorder = theme::kDeepPurple;
    style.focusedBorderWidth = 2;
    style.iconColor = theme::kDeepPurple;
    return style;
}

} // namespace

MeetingEntryPage::MeetingEntryPage(const MeetingEntrySetup& setup, std::function<void()> onSaved,
                                   QWidget* parent)
    : QWidget(parent), m_setup(setup), m_onSaved(std::move(onSaved))
{
    setObjectName(QStringLiteral("EnregistrerReunionPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QLabel(QStringLiteral("Enregistrer réunion"), this);
    bar->setObjectName(QStringLiteral("reunionFormTitle"));
    bar->setTextFormat(Qt::PlainText);
    bar->setAlignment(Qt::AlignCenter);
    bar->setFixedHeight(56);
    bar->setFont(theme::font(kPoppins, 20, QFont::Bold));
    bar->setStyleSheet(QStringLiteral("color: white; background: qlineargradient(x1:0, y1:0, x2:1, y2:1,"
                                      " stop:0 %1, stop:1 %2);")
                           .arg(theme::kDeepPurple.name(), theme::kDeepPurple300.name()));
    column->addWidget(bar);

    // _recupererNomEglise casts the church state to an index of this stack, so the pages must be
    // added in the order of ChurchState: 0 the ring, 1 the missing church, 2 the form. The first
    // one added is current from the start, which is why the ring shows until the session has been
    // read.
    m_body = new QStackedWidget(this);
    auto* reading = new QWidget(m_body);
    reading->setObjectName(QStringLiteral("reunionFormReading"));
    auto* readingColumn = new QVBoxLayout(reading);
    readingColumn->addWidget(new core::ui::CircularProgress(theme::kDeepPurple, 4, 36, reading), 0,
                             Qt::AlignCenter);
    m_body->addWidget(reading);

    auto* missing =
        core::ui::plainLabel(kReunionFormNoChurch, theme::font(kPoppins, 16), theme::kRedAccent, m_body);
    missing->setObjectName(QStringLiteral("reunionFormNoChurch"));
    missing->setAlignment(Qt::AlignCenter);
    missing->setWordWrap(true);
    missing->setContentsMargins(20, 20, 20, 20);
    m_body->addWidget(missing);

    // buildForm parents its scroll area to m_body, so the stack has to exist before this call.
    m_body->addWidget(buildForm());
    column->addWidget(m_body, 1);

    m_snackbars = core::ui::SnackbarHost::inside(this);
    m_snackbars->setObjectName(QStringLiteral("reunionFormSnackbars"));
    // Runs when control is back in the event loop, once the constructor has finished. With the
    // page as the context, the call is dropped if the page is destroyed before that.
    QTimer::singleShot(0, this, &MeetingEntryPage::_recupererNomEglise);
}

// Creates the widgets that the other methods reach through members, among them m_date, m_fileName,
// m_save and m_saveRing; none of those methods may run before it.
QWidget* MeetingEntryPage::buildForm()
{
    auto* scroll = core::ui::transparentScrollArea(QStringLiteral("reunionForm"), m_body);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(20);

    const core::ui::FieldStyle style = reunionFieldStyle();
    // Each call appends its field to the column, so the order of the calls is the order on screen.
    // It captures local variables by reference and must not be kept beyond buildForm.
    const auto field = [&](const QString& label, const QString& icon, const QString& name) {
        auto* built = new core::ui::FilledTextField(label, icon, style, content);
        built->setObjectName(name);
        built->edit()->setAccessibleName(label);
        column->addWidget(built);
        return built;
    };
    m_date = field(QStringLiteral("Date de la réunion"), QStringLiteral("calendar_today"),
                   QStringLiteral("dateField"));
    m_debut = field(QStringLiteral("Heure de début"), QStringLiteral("access_time"),
                    QStringLiteral("heureDebutField"));
    m_fin =
        field(QStringLiteral("Heure de fin"), QStringLiteral("access_time"), QStringLiteral("heureFinField"));
    // Filled by their pickers alone.
    auto* date = new core::ui::DateField(m_date->edit(), m_date, [] {
        core::ui::DatePickerOptions options;
        options.firstDate = QDate(2000, 1, 1);
        options.lastDate = QDate(2100, 1, 1);
        options.primary = theme::kDeepPurple;
        return options;
    });
    // The field holds the date in its wire form and the save sends that text unchanged, so
    // changing what is displayed here also changes what the backend receives.
    connect(date, &core::ui::DateField::picked, this,
            [this](const QDate& day) { m_date->setText(core::format::wireDate(day)); });
    // Both hour fields get the same picker. `hour` is captured by value, so each handler writes to
    // its own field, and as the receiver it ends the connection when it is destroyed. As with the
    // date, the text shown is the text sent.
    for (core::ui::FilledTextField* hour : {m_debut, m_fin}) {
        auto* time = new core::ui::TimeField(hour->edit(), hour, [] {
            core::ui::TimePickerOptions options;
            options.primary = theme::kDeepPurple;
            return options;
        });
        connect(time, &core::ui::TimeField::picked, hour,
                [hour](const QTime& picked) { hour->setText(core::ui::frenchTimeOfDay(picked)); });
    }

    m_ordre = new core::ui::MultiLineField(QStringLiteral("Ordre du jour"), QStringLiteral("Ordre du jour"),
                                           content);
    m_ordre->setObjectName(QStringLiteral("ordreDuJourField"));
    m_ordre->setFont(theme::font(kPoppins, 16));
    // Measured after setFont, since the height limits come from this font. The field grows from 2
    // to 8 lines, and the 34 is what the style sheet adds: 16 of padding and 1 of border, above
    // and below. With a line spacing of 24 that gives 82 to 226.
    const int lineHeight = QFontMetrics(m_ordre->font()).lineSpacing();
    m_ordre->setMinimumHeight(lineHeight * 2 + 34);
    m_ordre->setMaximumHeight(lineHeight * 8 + 34);
    m_ordre->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: %1; border: 1px solid %2; border-radius: 12px;"
                       " padding: 16px; color: %4; }"
                       "QPlainTextEdit:focus { border: 2px solid %3; }")
            .arg(theme::kDeepPurple50.name(), theme::kDeepPurple100.name(), theme::kDeepPurple.name(),
                 theme::kOnSurface.name()));
    column->addWidget(m_ordre);

    m_participants = field(QStringLiteral("Nombre de participants"), QStringLiteral("group"),
                           QStringLiteral("participantsField"));
    // Only a hint for on-screen keyboards: other characters can still be typed or pasted, hence
    // the whole-number check at the save.
    m_participants->edit()->setInputMethodHints(Qt::ImhDigitsOnly);

    auto* fileBox = new QFrame(content);
    fileBox->setObjectName(QStringLiteral("fichierBox"));
    // The #fichierBox selector keeps the border and fill on the box itself; rules without it would
    // also reach the labels inside.
    fileBox->setStyleSheet(
        QStringLiteral("#fichierBox { background: %1; border: 1px solid %2; border-radius: 12px; }")
            .arg(theme::kDeepPurple50.name(), theme::kDeepPurple100.name()));
    auto* fileRow = new QHBoxLayout(fileBox);
    fileRow->setContentsMargins(12, 10, 12, 10);
    fileRow->setSpacing(10);
    auto* attach = new QLabel(fileBox);
    attach->setPixmap(
        theme::iconPixmap(QStringLiteral("attach_file"), 24, theme::kDeepPurple, devicePixelRatioF()));
    fileRow->addWidget(attach);
    // The file's name ends with "…" only when the line is too narrow for it, at any width.
    m_fileName = new core::ui::ElidedLabel(QString(), fileBox);
    m_fileName->setFont(theme::font(kPoppins, 16));
    m_fileName->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                                  .arg(core::ui::cssColour(theme::kDeepPurple800)));
    m_fileName->setObjectName(QStringLiteral("fichierName"));
    fileRow->addWidget(m_fileName, 1);
    core::ui::IconTextLook pickLook;
    pickLook.background = theme::kDeepOrangeAccent;
    pickLook.radius = 10;
    pickLook.padding = QStringLiteral("8px 14px");
    auto* choose = core::ui::iconTextButton(QStringLiteral("Choisir PDF"), QStringLiteral("upload_file"),
                                            pickLook, fileBox);
    choose->setObjectName(QStringLiteral("choisirPdfButton"));
    connect(choose, &QPushButton::clicked, this, &MeetingEntryPage::_selectFile);
    fileRow->addWidget(choose);
    column->addWidget(fileBox);
    // The label was created empty; this puts in the "no file" text, and can only come after
    // m_fileName is set.
    showFileName();

    column->addSpacing(10); // 30 before the buttons
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    auto* quitter = new QPushButton(QStringLiteral("Quitter"), content);
    quitter->setObjectName(QStringLiteral("quitterButton"));
    quitter->setCursor(Qt::PointingHandCursor);
    quitter->setFont(theme::font(kPoppins, 14, QFont::Medium));
    quitter->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; background: transparent; border: 1px solid %1;"
                       " border-radius: 10px; padding: 10px 18px; }"
                       "QPushButton:hover { background: %2; }")
            .arg(theme::kDeepPurple.name(), theme::kDeepPurple50.name()));
    connect(quitter, &QPushButton::clicked, this, &MeetingEntryPage::quit);
    buttons->addWidget(quitter);
    // The button is built for each family but shown only in the Local one.
    quitter->setVisible(m_setup.family == Family::Local);
    core::ui::IconTextLook saveLook;
    saveLook.background = theme::kDeepPurple;
    saveLook.radius = 10;
    saveLook.padding = QStringLiteral("10px 18px");
    m_save = core::ui::iconTextButton(QStringLiteral("Enregistrer la réunion"), QStringLiteral("save"),
                                      saveLook, content);
    m_save->setObjectName(QStringLiteral("enregistrerReunionButton"));
    // Added to the existing sheet, not put in its place, so the look made by iconTextButton
    // survives. While a save runs, the disabled button turns a lighter purple and keeps its white
    // text.
    m_save->setStyleSheet(m_save->styleSheet() +
                          QStringLiteral("QPushButton:disabled { background: %1; color: white; }")
                              .arg(theme::kDeepPurple300.name()));
    connect(m_save, &QPushButton::clicked, this, [this] { _enregistrerReunion(); });
    // The ring is placed by hand, outside any layout, over the spot of the button's icon: x 18 and
    // y 10 are the left and top padding of saveLook, and 20 is the icon's size. Changing that
    // padding means moving the ring too.
    m_saveRing = new core::ui::CircularProgress(Qt::white, 2, 20, m_save);
    m_saveRing->setGeometry(18, 10, 20, 20);
    m_saveRing->hide();
    buttons->addWidget(m_save);
    // Alone, the save button stands in the middle.
    if (m_setup.family != Family::Local)
        buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(1);
    scroll->setWidget(content);
    return scroll;
}

// Decides once which page of the stack shows. Without a session the church counts as missing, and
// since nothing here runs again by itself, the page then stays on that text.
void MeetingEntryPage::_recupererNomEglise()
{
    if (!core::app().session) {
        core::diag(
            QStringLiteral("EnregistrerReunionPage - Erreur lors de la récupération du nom de l'église"));
        m_nomEglise.reset();
    } else {
        const core::SessionChurch church = core::SessionChurch::current();
        // Logs the session's own text, while the form keeps name(); the log can therefore show a
        // text when the form has no church.
        core::diag(QStringLiteral("EnregistrerReunionPage - Nom de l'église récupéré: ") +
                   church.sessionText().value_or(QStringLiteral("null")));
        m_nomEglise = church.name();
    }
    // A placeholder is no church: the form says it is missing and sends nothing.
    m_churchState = m_nomEglise ? ChurchState::Ready : ChurchState::Missing;
    m_body->setCurrentIndex(int(m_churchState));
}

// Remembers where the file is without opening it. The content is read at the save, so a file
// edited in between is sent in its edited state, and one that was moved makes the save stop.
void MeetingEntryPage::_selectFile()
{
    // The picker may answer after the page is gone; the guarded pointer is then null and the
    // answer is ignored.
    QPointer<MeetingEntryPage> self(this);
    core::filePicker().pickFile(this, {QStringLiteral("pdf")}, [self](const std::optional<QString>& path) {
        // A closed picker keeps the file picked before.
        if (!self || !path || path->isEmpty())
            return;
        // Path and name are set together here and reset together in _clearForm. The path decides
        // whether a file is sent, and the name is what the form shows and the request carries:
        // "/docs/pv.pdf" gives "pv.pdf".
        self->m_fichierPath = *path;
        self->m_fichierName = QFileInfo(*path).fileName();
        self->showFileName();
    });
}

// Must follow each change of m_fichierName, because the label does not track it. The placeholder
// is display only: the save reads the member, not the label.
void MeetingEntryPage::showFileName()
{
    const QString text = m_fichierName.value_or(QStringLiteral("Aucun fichier PDF sélectionné"));
    m_fileName->setFullText(text);
    m_fileName->setToolTip(text);
}

// Goes from the cheapest check to the request: busy, church, empty fields, participant count, then
// the file. The form is locked only after the field checks, so a refusal there returns with
// nothing to undo.
void MeetingEntryPage::_enregistrerReunion()
{
    // Keeps a second request from leaving while one is pending, even if the call does not come
    // from the disabled button.
    if (m_busy)
        return;
    if (!m_nomEglise) {
        _showSnackbar(kReunionFormNoChurch, true);
        return;
    }
    const QString nomEglise = *m_nomEglise;
    // Filled by position with six strings, so the order must follow the declaration of
    // NouvelleReunion; two swapped values would still compile and be sent under each other's key.
    reunions::NouvelleReunion reunion{m_date->text(),         m_debut->text(),        m_fin->text(),
                                      m_ordre->toPlainText(), m_participants->text(), nomEglise};
    // The church was checked above and the PDF is optional, so neither is part of this test.
    if (reunion.dateReunion.isEmpty() || reunion.heureDebut.isEmpty() || reunion.heureFin.isEmpty() ||
        reunion.ordreDuJour.isEmpty() || reunion.nombreParticipant.isEmpty()) {
        _showSnackbar(QStringLiteral("Veuillez remplir tous les champs obligatoires."), true);
        return;
    }
    // Removes the mark left by an earlier refusal; otherwise a corrected count would still be
    // shown as wrong.
    m_participants->setErrorText(QString());
    // A count that the backend stores as a number: text that is not one is refused, not sent, and a
    // count is sent as its digits ("1 200" as 1200).
    const std::optional<qint64> count = core::ui::wholeNumber(reunion.nombreParticipant);
    // Tests for a missing number, not for zero.
    if (!count) {
        const QString message = QStringLiteral("Veuillez entrer un nombre entier de participants.");
        m_participants->setErrorText(message);
        _showSnackbar(message, true);
        return;
    }
    reunion.nombreParticipant = QString::number(*count);
    // From here on, each way out must call setBusy(false), as the failed open and the reply
    // handler do; a return without it would leave the save button disabled.
    setBusy(true);
    // Stays empty when no file was picked, and the request then has no attachment part.
    std::optional<core::FilePart> attachment;
    if (m_fichierPath) {
        // Read now, as the request leaves: the form keeps no copy of the file.
        QFile file(*m_fichierPath);
        // A picked file that cannot be opened stops the whole save: the meeting is not sent
        // without it. The fields and the choice of file stay, for another try.
        if (!file.open(QIODevice::ReadOnly)) {
            core::diag(QStringLiteral("Erreur lors de l'enregistrement de la réunion: ") +
                       file.errorString());
            _showSnackbar(kReunionFormConnection, true);
            setBusy(false);
            return;
        }
        // The whole file is loaded into memory and belongs to this request alone; a later try
        // reads it again.
        attachment = core::FilePart{QStringLiteral("fichier_joint"), m_fichierName.value_or(QString()),
                                    QStringLiteral("application/pdf"), file.readAll()};
    }
    // The handler holds a guarded pointer instead of `this`. A page destroyed before the reply
    // shows no message and does not run m_onSaved.
    QPointer<MeetingEntryPage> self(this);
    reunions::saveReunion(
        m_setup.endpoints, reunion, attachment, this, [self](const core::Outcome<ActionReply>& outcome) {
            if (!self)
                return;
            // Done before the outcome is looked at, so the form is usable again on both paths.
            self->setBusy(false);
            if (!outcome) {
                // Built at the first failure and reused by later ones, also from other pages. That
                // works because nothing in it depends on a page: the lambda captures nothing.
                static const core::FailureTexts texts{
                    .general = QStringLiteral("Erreur lors de l'enregistrement de la réunion."),
                    .messageForm = core::MessageForm::TextOnly,
                    .otherwise = [](const core::Problem&) { return kReunionFormConnection; },
                    .write = true,
                };
                // The log gets the technical details of the problem, while the user gets the
                // wording chosen by `texts`. This path leaves the fields filled, so that nothing
                // has to be typed again.
                core::diag(QStringLiteral("Erreur lors de l'enregistrement de la réunion: ") +
                           outcome.problem().errorText + outcome.problem().description);
                self->_showSnackbar(texts.text(outcome.problem()), true);
                core::ui::OverlayDialog::noteWriteFailure(self, outcome.problem());
                return;
            }
            self->_showSnackbar(
                outcome.value().message.value_or(QStringLiteral("Réunion enregistrée avec succès!")), false);
            // The form is emptied before the callback runs, because the callback belongs to the
            // owner and may do anything with the page, closing it included.
            self->_clearForm();
            if (self->m_onSaved)
                self->m_onSaved();
        });
}

// Keeps m_nomEglise, so another meeting can be entered straight away. The file members are reset
// before showFileName, which would otherwise write the old name again.
void MeetingEntryPage::_clearForm()
{
    m_date->setText(QString());
    m_debut->setText(QString());
    m_fin->setText(QString());
    m_ordre->clear();
    m_participants->setText(QString());
    m_fichierPath.reset();
    m_fichierName.reset();
    showFileName();
}

// The one place that changes m_busy, so that the flag, the button and the ring cannot disagree.
void MeetingEntryPage::setBusy(bool busy)
{
    m_busy = busy;
    m_save->setEnabled(!busy);
    // The icon leaves while the ring is visible, since both occupy the same spot in the button.
    m_save->setIcon(busy ? QIcon() : theme::icon(QStringLiteral("save"), 20, Qt::white));
    m_saveRing->setVisible(busy);
}

// Errors and successes differ in colour, taken from the setup, and in icon. Without a snackbar
// host the message is dropped.
void MeetingEntryPage::_showSnackbar(const QString& message, bool isError)
{
    if (!m_snackbars)
        return;
    core::ui::Snackbar snackbar =
        core::ui::floatingSnackbar(message, isError ? m_setup.errorColor : m_setup.successColor);
    snackbar.icon = isError ? QStringLiteral("error_outline") : QStringLiteral("check_circle_outline");
    snackbar.iconGap = 8;
    snackbar.margin = 10;
    m_snackbars->show(snackbar);
}

// Has no effect when the page is not inside an OverlayDialog.
void MeetingEntryPage::quit()
{
    // Whatever the form holds: the dialog closes with no result.
    if (core::ui::OverlayDialog* dialog = core::ui::OverlayDialog::of(this))
        dialog->finish(std::nullopt);
}

// Paints the grey ground of the page itself, which shows behind the form because its scroll area
// is transparent.
void MeetingEntryPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), theme::kGrey50);
}

} // namespace shared
