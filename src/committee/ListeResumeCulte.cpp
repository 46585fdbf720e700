/*
 * Shows the worship summaries of the session church under a header with search, date range, add
 * and print controls. A load reads the church name, requests the rows for the chosen dates and
 * keeps them in m_allResumes; the search text then narrows them locally into m_filteredResumes,
 * which feeds the cards, the total and the printing. render() turns the current state into what is
 * visible, so state has to be changed before it is called. m_load numbers the requests so that a
 * late reply cannot replace a newer one. Adding, editing and deleting end in a fresh load rather
 * than in a local change to the list.
 */
#include "committee/ListeResumeCulte.h"

#include "committee/ModifierResumeCulte.h"
#include "committee/NouveauResumeCulte.h"
#include "committee/ResumeCulteApi.h"
#include "committee/ResumeCulteCards.h"
#include "committee/ResumeCulteLook.h"
#include "committee/ResumeCultePrintFlow.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/ReplyReader.h"
#include "core/format/DateText.h"
#include "core/session/ChurchName.h"
#include "core/ui/AlertCard.h"
#include "core/ui/ConfirmAction.h"
#include "core/ui/Controls.h"
#include "core/ui/DatePicker.h"
#include "core/ui/FieldIcon.h"
#include "core/ui/LeadWrapLayout.h"
#include "core/ui/LoadView.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace committee {

namespace theme = core::theme;
using core::theme::kPoppins;
using core::ui::plainLabel;

namespace {

// kResumeLoadFailure and kResumeUnexpected are lead-ins: they end in a colon and a space because
// the cause is appended straight after them.
const QString kResumeMissingChurch = QStringLiteral("Nom de l'église non trouvé. Veuillez vous reconnecter.");
const QString kResumeLoadFailure = QStringLiteral("Erreur lors du chargement des résumés: ");
const QString kResumeUnexpected = QStringLiteral("Une erreur inattendue est survenue: ");
const QString kResumeOffline =
    QStringLiteral("Votre connexion est inactive. Veuillez vérifier votre connexion Internet.");

// The text of the error a load fails with: "Exception: " and its message, the message nesting the
// text of the error it translated. A refusal in place of the list is told in its own words; one
// that says nothing is no list.
QString resumeException(const QString& message)
{
    return QStringLiteral("Exception: ") + message;
}

// Reads "Exception: Une erreur inattendue est survenue: Exception: Erreur lors du décodage des
// données du serveur." Constants of one source file are initialised in the order they are written,
// so this one has to stay below kResumeUnexpected and above kResumeLoadTexts, which copies it.
const QString kResumeUndecoded = resumeException(
    kResumeUnexpected + resumeException(QStringLiteral("Erreur lors du décodage des données du serveur.")));

// Wording for a load that failed; _fetchData puts kResumeLoadFailure in front. A lost connection
// thus reads "Erreur lors du chargement des résumés: Exception: Votre connexion est inactive". The
// connection and time-out texts carry one "Exception: ", the status text two, because it nests an
// error inside the unexpected one.
const core::FailureTexts kResumeLoadTexts{
    .general = kResumeUndecoded,
    .messageForm = core::MessageForm::TextOnly,
    .connection =
        [](const core::Problem&) { return resumeException(QStringLiteral("Votre connexion est inactive")); },
    .transport = [](const core::Problem& p) { return resumeException(kResumeUnexpected + p.errorText); },
    .status =
        [](const core::Problem& p) {
            return resumeException(
                kResumeUnexpected +
                resumeException(QStringLiteral("Impossible de récupérer les résumés de culte depuis l'API. "
                                               "Statut: ") +
                                p.statusText()));
        },
    .otherwise = [](const core::Problem&) { return kResumeUndecoded; },
    .timeOut = [](const core::Problem&) { return resumeException(core::timedOutText()); },
};

// Wording for a deletion that failed, shown as it stands by _supprimerResume, without the
// "Exception: " nesting of the load texts. The transport and otherwise cases share a sentence but
// end differently: the first with the error text, the second with the problem's description.
const core::FailureTexts kResumeDeleteTexts{
    .general = QStringLiteral("Réponse API inattendue."),
    .refusalLeadIn = QStringLiteral("Erreur lors de la suppression : "),
    .messageForm = core::MessageForm::TextOnly,
    .connection = [](const core::Problem&) { return kResumeOffline; },
    .transport =
        [](const core::Problem& p) {
            return QStringLiteral("Une erreur inattendue est survenue lors de la suppression: ") +
                   p.errorText;
        },
    .status =
        [](const core::Problem& p) {
            return QStringLiteral("Impossible de se connecter au serveur. Code: ") + p.statusText();
        },
    .otherwise =
        [](const core::Problem& p) {
            return QStringLiteral("Une erreur inattendue est survenue lors de la suppression: ") +
                   p.description;
        },
    .deletion = true,
};

// Gives the header, retry and empty-view buttons one size and shape, leaving the colours to the
// caller.
QPushButton* resumeHeaderButton(const QString& text, const QString& icon, const QColor& background,
                                const QColor& foreground, QWidget* parent)
{
    core::ui::IconTextLook look;
    look.background = background;
    look.foreground = foreground;
    look.padding = QStringLiteral("0 16px");
    look.minimumHeight = 48;
    look.radius = 12;
    QPushButton* button = core::ui::iconTextButton(text, icon, look, parent);
    // Works on a copy of the font the helper chose, so that the weight changes while family and
    // size stay.
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    return button;
}

} // namespace

// Builds the widgets first, then the connections that use them, and leaves the first load to the
// event loop.
ListeResumeCulte::ListeResumeCulte(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ListeResumeCulte"));
    // Tells Qt not to clear the background before painting, which obliges paintEvent to cover the
    // whole rectangle; a part left unpainted would show stale pixels.
    setAttribute(Qt::WA_OpaquePaintEvent);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Has to come before buildLoadView(), which hands m_total to the view as a summary; that label
    // is created in buildHeader().
    m_header = buildHeader();
    column->addWidget(m_header);
    m_content = buildLoadView();
    auto* centred = new QHBoxLayout;
    centred->setContentsMargins(0, 0, 0, 0);
    // The content has the only stretch factor and takes the full width up to its maximum of 1200;
    // beyond that the two spacers share the rest. On a page 1600 wide that leaves 200 on either
    // side.
    centred->addStretch(0);
    centred->addWidget(m_content, 1);
    centred->addStretch(0);
    m_content->setMaximumWidth(1200);
    column->addLayout(centred, 1);

    // The print flow has no message display of its own here: it reports through this callback, so
    // its messages look like the page's other ones.
    m_print = new ResumeCultePrintFlow(this, [this](const QString& message, const QColor& color) {
        core::ui::showFloatingSnackBar(this, message, color);
    });

    // The refresh gesture of a touch list, on a desktop.
    auto* refresh = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // Limits F5 to the time when the focus is on this page or inside it. With the default window
    // context, the key would also reload this list from elsewhere in the same window.
    refresh->setContext(Qt::WidgetWithChildrenShortcut);
    connect(refresh, &QShortcut::activated, this, &ListeResumeCulte::_fetchData);
    // Typing filters the rows already held and sends no request. During a load the ring stays,
    // because render() tests the loading state first, and the text typed meanwhile is applied when
    // the reply arrives.
    connect(m_searchController, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_query.search = text;
        _filterResumes();
    });

    // Once the page is in its window, so that its messages have somewhere to show.
    m_load.start();
    // The ticket of the start() above is dropped on purpose: that call just puts m_load in its
    // loading state, so that this first render shows the ring instead of the empty view.
    // _fetchData takes a newer ticket, and that is the one that gets finished.
    render();
    // A zero delay runs the call when control is back in the event loop. With this page as
    // context, the call is dropped if the page is destroyed before then.
    QTimer::singleShot(0, this, &ListeResumeCulte::_loadNomEgliseAndFetchData);
}

// Covers the printing alone: a list load in progress does not count as busy.
bool ListeResumeCulte::isBusy() const
{
    return m_print->isBusy();
}

// Creates the header controls that render() later updates, so it must have run before the first
// render. The date buttons and the total get no text here; render() writes it.
QWidget* ListeResumeCulte::buildHeader()
{
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("resumesHeader"));
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);
    // Too narrow for one row, the search goes on a line of its own above the buttons, each of which
    // keeps its whole label.
    auto* row = new core::ui::LeadWrapLayout;
    row->setSpacing(10);

    m_searchController = new QLineEdit(header);
    m_searchController->setObjectName(QStringLiteral("searchField"));
    m_searchController->setPlaceholderText(QStringLiteral("Rechercher par dirigeant, thème, résumé..."));
    m_searchController->setAccessibleName(m_searchController->placeholderText());
    m_searchController->setFont(theme::font(kPoppins, 14));
    m_searchController->setFixedHeight(48);
    m_searchController->setStyleSheet(QStringLiteral("QLineEdit { background: white; color: %1; border: "
                                                     "none; border-radius: 12px; padding: 0 10px; }")
                                          .arg(theme::kGrey800.name()));
    core::ui::fieldIcon(m_searchController, theme::icon(QStringLiteral("search"), 22, theme::kPurpleDark),
                        QLineEdit::LeadingPosition, QStringLiteral("Rechercher"));
    // The padding of its style sheet on each side.
    constexpr int searchSides = 10;
    // Keeps the placeholder readable in full when the row gets narrow. The width is worked out
    // from the field itself, so the font has to be set before this point.
    m_searchController->setMinimumWidth(
        core::ui::lineEditWidthFor(m_searchController, m_searchController->placeholderText(), searchSides));
    row->addWidget(m_searchController, 4);

    // Capturing by reference is fine for this helper, since it is used only while buildHeader()
    // runs. The click handler inside outlives it and therefore copies isStart.
    const auto dateButton = [&](const QString& name, bool isStart) {
        auto* button = new QPushButton(header);
        button->setObjectName(name);
        button->setIcon(theme::icon(QStringLiteral("calendar_today"), 20, theme::kPurpleDark));
        button->setFont(theme::font(kPoppins, 14, QFont::Medium));
        button->setFixedHeight(48);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(
            theme::sheet(QStringLiteral("QPushButton { background: white; color: %1; border: none;"
                                        " border-radius: 12px; padding: 0 12px; }"
                                        "QPushButton:hover { background: $purple50; }"))
                .arg(theme::kPurpleDark.name()));
        connect(button, &QPushButton::clicked, this, [this, isStart] { _selectDate(isStart); });
        row->addWidget(button, 2);
        return button;
    };
    m_startButton = dateButton(QStringLiteral("dateDebutButton"), true);
    m_endButton = dateButton(QStringLiteral("dateFinButton"), false);

    // render() shows this button while a date is set and hides it otherwise. A click leaves the
    // search text alone.
    m_clearDates = core::ui::roundIconButton(QStringLiteral("clear"), Qt::white,
                                             QStringLiteral("Effacer les filtres de date"), header);
    m_clearDates->setObjectName(QStringLiteral("clearDatesButton"));
    m_clearDates->setStyleSheet(theme::sheet(QStringLiteral("QToolButton { background: %1; border: none;"
                                                            " border-radius: 20px; }"
                                                            "QToolButton:hover { background: $red600; }"))
                                    .arg(theme::kRedBright.name()));
    connect(m_clearDates, &QToolButton::clicked, this, &ListeResumeCulte::_clearDates);
    row->addWidget(m_clearDates);

    auto* ajouter = resumeHeaderButton(QStringLiteral("Ajouter"), QStringLiteral("add"), theme::kAmber,
                                       theme::kPurpleDark, header);
    ajouter->setObjectName(QStringLiteral("ajouterButton"));
    connect(ajouter, &QPushButton::clicked, this, &ListeResumeCulte::_openAddResumeDialog);
    row->addWidget(ajouter);
    auto* imprimer = resumeHeaderButton(QStringLiteral("Imprimer"), QStringLiteral("print"),
                                        theme::withOpacity(theme::kPurple, 0.5), Qt::white, header);
    imprimer->setObjectName(QStringLiteral("imprimerButton"));
    // setStyleSheet replaces the whole sheet, so the border rule is appended to what
    // resumeHeaderButton left there instead of being set alone.
    imprimer->setStyleSheet(imprimer->styleSheet() +
                            QStringLiteral("QPushButton { border: 1px solid white; }"));
    connect(imprimer, &QPushButton::clicked, this, &ListeResumeCulte::_generatePdfAndPrint);
    row->addWidget(imprimer);
    column->addLayout(row);

    m_total = plainLabel(QString(), theme::font(kPoppins, 18, QFont::Bold), Qt::white, header);
    m_total->setObjectName(QStringLiteral("totalLabel"));
    column->addWidget(m_total);
    return header;
}

// Assembles the loading, failure, empty and content views that render() switches between. It needs
// m_total from buildHeader() and sets m_cards and, through buildEmptyView(), m_emptyText.
core::ui::LoadView* ListeResumeCulte::buildLoadView()
{
    core::ui::LoadViewLook look;
    look.ringColor = theme::kPurpleDark;
    look.loadingText = QStringLiteral("Chargement des résumés de culte...");
    look.loadingFont = theme::font(kPoppins, 18);
    look.loadingStyle = core::ui::textColourStyle(theme::kGrey600);
    look.failureMargins = QMargins(40, 0, 40, 0);
    look.failureFont = theme::font(kPoppins, 16);
    look.failureStyle = core::ui::textColourStyle(theme::kFailure);
    // Passed as a factory because the view supplies the parent for the button; the click comes
    // back as retryRequested, connected below.
    look.retryButton = [](QWidget* parent) {
        return resumeHeaderButton(QStringLiteral("Réessayer"), QStringLiteral("refresh"), theme::kPurpleDark,
                                  Qt::white, parent);
    };
    auto* view = new core::ui::LoadView(look, this);
    view->setObjectName(QStringLiteral("resumesContent"));
    view->loadingView()->setObjectName(QStringLiteral("loadingView"));
    connect(view, &core::ui::LoadView::retryRequested, this, &ListeResumeCulte::_fetchData);

    // The cards start without rows, which arrive through renderCards(). The callbacks bring the
    // chosen summary back to the page, which owns the dialogs and the requests.
    m_cards = new ResumeCulteCards([this](const ResumeCulte& resume) { _openEditResumeDialog(resume); },
                                   [this](const ResumeCulte& resume) { _confirmSuppression(resume); }, view);
    view->setContent(m_cards);
    view->setEmpty(buildEmptyView());
    view->addSummary(m_total);
    return view;
}

// Built with an empty text, because the sentence depends on whether criteria are set, and render()
// picks it each time.
QWidget* ListeResumeCulte::buildEmptyView()
{
    auto* refresh = resumeHeaderButton(QStringLiteral("Actualiser la liste"), QStringLiteral("refresh"),
                                       theme::kPurpleDark, Qt::white, this);
    refresh->setObjectName(QStringLiteral("actualiserButton"));
    connect(refresh, &QPushButton::clicked, this, &ListeResumeCulte::_fetchData);
    core::ui::EmptyStateLook look;
    look.icon = QStringLiteral("notes");
    look.iconSize = 100;
    look.iconGap = 20;
    look.font = theme::font(kPoppins, 18);
    look.textColor = core::theme::kGrey600;
    look.actionGap = 24;
    // The text label comes back through the last argument; render() dereferences m_emptyText
    // without a check, so this must have run before it.
    return core::ui::emptyStateView(look, QString(), refresh, this, &m_emptyText);
}

// Kept apart from render(), which also runs when just the loading state or a date label changes
// and the rows do not. Call it whenever m_filteredResumes changes, or the cards will disagree with
// the total.
void ListeResumeCulte::renderCards()
{
    m_cards->setResumes(m_filteredResumes);
}

// Derives the visible state from the fields and changes none of them. The order of the tests is
// the priority: loading hides an error, and an error hides the list. With 12 rows loaded and 3
// matching the search, the content view shows and the total reads "Total : 3 résumés"; with no
// match, the empty view shows and the total is 0.
void ListeResumeCulte::render()
{
    if (m_load.isLoading())
        m_content->showLoading();
    else if (!m_errorMessage.isEmpty())
        m_content->showFailure(m_errorMessage);
    else if (!m_filteredResumes.isEmpty())
        m_content->showContent();
    else
        m_content->showEmpty();
    // Written on each pass, also when the message is empty, so that the text of an earlier failure
    // does not linger in the label.
    m_content->failureLabel()->setText(m_errorMessage);
    // An empty list can mean that the criteria exclude everything or that nothing is registered
    // yet. The second text invites the user to add a summary, which would mislead in the first
    // case.
    const bool criteria = m_query.hasCriteria();
    m_emptyText->setText(criteria
                             ? QStringLiteral("Aucun résumé de culte trouvé pour les critères sélectionnés.")
                             : QStringLiteral("Aucun résumé de culte n'est enregistré pour le moment.\n"
                                              "Cliquez sur \"Ajouter un Résumé\" pour commencer."));
    m_total->setText(QStringLiteral("Total : ") + QString::number(m_filteredResumes.size()) +
                     QStringLiteral(" résumés"));
    m_clearDates->setVisible(m_query.hasDates());
    // Without a date the button falls back to its caption, so the same button serves as label and
    // as value.
    m_startButton->setText(m_query.startDate ? core::format::frenchDate(*m_query.startDate)
                                             : QStringLiteral("Date Début"));
    m_endButton->setText(m_query.endDate ? core::format::frenchDate(*m_query.endDate)
                                         : QStringLiteral("Date Fin"));
}

// m_print is used unchecked: the constructor creates it, and Qt holds back the resize event of a
// widget that is still hidden.
void ListeResumeCulte::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_print->followPage();
}

// Paints the header's background as well, since the header widget sets none of its own. The band
// uses m_header's geometry directly, which is valid because the header is a direct child and
// shares this coordinate system.
void ListeResumeCulte::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(rect().topLeft(), rect().bottomRight());
    ground.setColorAt(0, theme::kPurple50);
    ground.setColorAt(1, theme::kPurple100);
    painter.fillRect(rect(), ground);
    const QPainterPath band = core::ui::bottomRoundedPath(m_header->geometry(), 25);
    // The shadow is the same band moved down by 4 pixels and has to be painted first: the purple
    // band then covers it except for a strip along the lower edge.
    painter.fillPath(band.translated(0, 4), theme::blackAt(30));
    painter.fillPath(band, theme::kPurpleDark);
}

// Reads the church once, for the first load. The other reloads in this file go straight to
// _fetchData and keep the name stored here.
void ListeResumeCulte::_loadNomEgliseAndFetchData()
{
    m_nomEglise = core::SessionChurch::current();
    core::diag(QStringLiteral("Nom de l'église récupéré pour résumé culte : ") +
               m_nomEglise.sessionText().value_or(QStringLiteral("null")));
    _fetchData();
}

// Common path of the first load, F5, retry, date changes and reloads after a write. The old rows
// stay in the fields while the request runs and are replaced or cleared by its outcome. Starting
// again during a load is allowed: the newer ticket makes the earlier reply be ignored.
void ListeResumeCulte::_fetchData()
{
    const quint64 ticket = m_load.start();
    m_errorMessage.clear();
    if (!m_nomEglise.isNamed()) {
        // No request will follow, so the ticket is finished here; otherwise m_load would go on
        // loading and render() would show the ring instead of the message.
        m_load.finish(ticket);
        core::diag(QStringLiteral("Nom de l'église non disponible. Impossible de charger les résumés."));
        core::ui::showFloatingSnackBar(this, kResumeMissingChurch, theme::kOrange);
        m_allResumes.clear();
        m_filteredResumes.clear();
        m_errorMessage = kResumeMissingChurch;
        renderCards();
        render();
        return;
    }
    // Shows the ring before the request goes out; m_load is already loading at this point.
    render();
    // The dates go to the server while the search text does not, which is why a new date needs a
    // request and a new search does not. Dereferencing name() relies on the isNamed() test above.
    resumes::listResumes(*m_nomEglise.name(), m_query.startDate, m_query.endDate, this,
                         [this, ticket](const core::Outcome<QList<ResumeCulte>>& outcome) {
                             // A newer load has started since: its reply is the one to show.
                             if (!m_load.finish(ticket))
                                 return;
                             // The error message was cleared when the load started, so filtering
                             // and rendering lead to the cards or to the empty view. A search
                             // typed earlier applies to the new rows too.
                             if (outcome) {
                                 m_allResumes = outcome.value();
                                 _filterResumes();
                                 core::diag(QStringLiteral("Nombre de résumés récupérés : ") +
                                            QString::number(m_allResumes.size()));
                                 return;
                             }
                             // Both lists are emptied on failure, so that rows from an earlier
                             // load can be neither filtered nor printed under an error message.
                             const QString error = kResumeLoadTexts.text(outcome.problem());
                             core::diag(kResumeLoadFailure + error);
                             core::ui::showFloatingSnackBar(this, kResumeLoadFailure + error,
                                                            theme::kRedAccent);
                             m_allResumes.clear();
                             m_filteredResumes.clear();
                             m_errorMessage = kResumeLoadFailure + error;
                             renderCards();
                             render();
                         });
}

// Starts from the full list each time, not from the previous result, so shortening the search text
// brings rows back without a request. It is also the step that follows a successful load.
void ListeResumeCulte::_filterResumes()
{
    m_filteredResumes = m_query.filter(m_allResumes);
    renderCards();
    render();
    core::diag(QStringLiteral("Filtered Resumes length: ") + QString::number(m_filteredResumes.size()));
}

// Opens the picker on the date already chosen for that end of the range, or on today if there is
// none. Dates can be picked from 1 January 2000 to 365 days after today.
void ListeResumeCulte::_selectDate(bool isStart)
{
    core::ui::DatePickerOptions options;
    options.initialDate = (isStart ? m_query.startDate : m_query.endDate).value_or(QDate::currentDate());
    options.firstDate = QDate(2000, 1, 1);
    options.lastDate = QDate::currentDate().addDays(365);
    options.primary = theme::kPurpleDark;
    options.wheel = true;
    // The picker answers later, when the page may be gone; the guarded pointer then reads as null
    // and the answer is dropped.
    QPointer<ListeResumeCulte> self(this);
    core::ui::showDatePicker(this, options, [self, isStart](std::optional<QDate> picked) {
        // No date means that nothing was picked: the query stays as it was and no request is sent.
        if (!self || !picked)
            return;
        if (isStart)
            self->m_query.setStartDate(*picked);
        else
            self->m_query.setEndDate(*picked);
        self->render();
        self->_fetchData();
    });
}

// The rows held were fetched for the former range, so widening it takes a new request; filtering
// locally could not bring back rows that were never received.
void ListeResumeCulte::_clearDates()
{
    m_query.clearDates();
    render();
    _fetchData();
}

// Names the summary by date and theme in the question, so that the user can check which one is
// about to go.
void ListeResumeCulte::_confirmSuppression(const ResumeCulte& resume)
{
    const core::ui::AlertSpec alert = core::ui::deleteConfirmation({
        .titleFont = theme::font(kPoppins, 18, QFont::Bold),
        .warningColor = theme::kOrange,
        .message = QStringLiteral("Voulez-vous vraiment supprimer le résumé du culte du ") +
                   resume.dateText() + QStringLiteral(" sur le thème \"") + resume.theme +
                   QStringLiteral("\" ? Cette action est irréversible."),
        .radius = 12,
        .deleteFill = theme::kRedAccent,
        .deleteRadius = 6,
        .actionFont = theme::font(kPoppins, 14, QFont::Bold),
        .cancelColor = core::theme::kBlueAccent,
    });
    QPointer<ListeResumeCulte> self(this);
    // The summary is captured by value: the reference received here may not outlive a reload that
    // replaces the lists while the question is open.
    core::ui::confirmThenRun(this, alert, [self, resume](const core::ui::CloseConfirmation& close) {
        if (self)
            self->_supprimerResume(resume, close);
    });
}

// Runs once the deletion is confirmed, with the dialog still open; close ends it. Each path
// reports the result in a snack bar on the page.
void ListeResumeCulte::_supprimerResume(const ResumeCulte& resume, const core::ui::CloseConfirmation& close)
{
    // Without an ID there is nothing to send to the server, so the dialog is closed and the reason
    // told. This test also guards the dereference in the request below.
    if (!resume.ID_RESUME_CULTE) {
        close(false);
        core::ui::showFloatingSnackBar(
            this, QStringLiteral("Impossible de supprimer ce résumé car son ID est inconnu."),
            core::theme::kRedBright);
        return;
    }
    resumes::deleteResume(
        *resume.ID_RESUME_CULTE, this,
        core::ui::closeAndReport<shared::ActionReply>(
            close,
            {
                .succeeded =
                    [this](const shared::ActionReply&) {
                        core::ui::showFloatingSnackBar(this, QStringLiteral("Résumé supprimé avec succès."),
                                                       theme::kGreen);
                        // Loads the list again instead of removing the row locally, so the cards,
                        // total and filter are refreshed by the same path as any other load.
                        _fetchData();
                    },
                .failureText = [](const core::Problem& problem) { return kResumeDeleteTexts.text(problem); },
                .sayFailure =
                    [this](const QString& text, const core::Problem&) {
                        core::ui::showFloatingSnackBar(this, text, core::theme::kRedBright);
                    },
                .reload = [this] { _fetchData(); },
            }));
}

// The page passes nothing to the dialog and learns of a new summary through the result alone.
void ListeResumeCulte::_openAddResumeDialog()
{
    QPointer<ListeResumeCulte> self(this);
    // Handed to the dialog for a write whose outcome is not known: the list is then loaded again
    // without the success message, since the summary may or may not have been stored.
    const core::ui::DialogOptions options{.reloadAfterUncertainWrite = [self] {
        if (self)
            self->_fetchData();
    }};
    core::ui::OverlayDialog::show(
        this, new NouveauResumeCulte, options, [self](const std::optional<QVariant>& result) {
            // Only a result that converts to true counts as saved. A dialog closed without a
            // result, or with false, leaves the list alone.
            if (!self || !result || !result->toBool())
                return;
            self->_fetchData();
            core::ui::showFloatingSnackBar(self, QStringLiteral("Résumé de culte ajouté avec succès!"),
                                           theme::kGreen);
        });
}

// Follows the same rules as _openAddResumeDialog; the difference is that the dialog is given the
// summary to edit.
void ListeResumeCulte::_openEditResumeDialog(const ResumeCulte& resume)
{
    QPointer<ListeResumeCulte> self(this);
    const core::ui::DialogOptions options{.reloadAfterUncertainWrite = [self] {
        if (self)
            self->_fetchData();
    }};
    core::ui::OverlayDialog::show(
        this, new ModifierResumeCulte(resume), options, [self](const std::optional<QVariant>& result) {
            if (!self || !result || !result->toBool())
                return;
            // The edit may have changed the date or the theme, so the summary might no longer
            // match the dates or the search; the new load settles that.
            self->_fetchData();
            core::ui::showFloatingSnackBar(self, QStringLiteral("Résumé de culte modifié avec succès!"),
                                           theme::kGreen);
        });
}

// Prints the filtered list, so the search and the dates decide what ends up on paper.
void ListeResumeCulte::_generatePdfAndPrint()
{
    // A second click during a print run is ignored without a message, so two runs cannot overlap.
    if (m_print->isBusy())
        return;
    // Also reached after a failed load, since that empties the list.
    if (m_filteredResumes.isEmpty()) {
        core::ui::showFloatingSnackBar(this, QStringLiteral("Aucun résumé de culte à imprimer."),
                                       theme::kOrange);
        return;
    }
    // The dates go along with the rows, and either may be unset when the range is open on that
    // side.
    m_print->start(m_nomEglise.sessionText(), m_query.startDate, m_query.endDate, m_filteredResumes);
}

} // namespace committee
