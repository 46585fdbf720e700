/*
 * Shows the session church's visitors in a paged table, under a header that filters them by name
 * and by dates, and lets the user add, delete and print them. Loads go through `_fetchVisiteurs`:
 * it numbers the request, and the reply with the newest number replaces the table's data source.
 * `render` then picks the loading, failure, table or empty view from the shared state and copies
 * the chosen dates into their fields. Adding or deleting a visitor never edits the rows in place;
 * the list is loaded again. The filters of the loaded list are kept apart from those in the
 * header, because the printed report describes the loaded rows.
 */
#include "members/ListeVisiteursDovuduzScreen.h"

#include "core/format/DateText.h"
#include "core/platform/PrintNotice.h"
#include "core/ui/ConfirmAction.h"
#include "core/ui/FieldIcon.h"
#include "core/ui/SearchDebounce.h"
#include "core/ui/Snackbars.h"
#include "members/MembersApi.h"
#include "members/SaisieVisiteurDialog.h"
#include "members/VisiteurDataSource.h"
#include "members/VisiteurReport.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/ReplyReader.h"
#include "core/session/ChurchName.h"
#include "core/ui/AlertCard.h"
#include "core/ui/Controls.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/FadeIn.h"
#include "core/ui/FocusRules.h"
#include "core/ui/LeadWrapLayout.h"
#include "core/ui/LoadView.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/PaginatedTable.h"
#include "core/ui/PickerField.h"
#include "core/ui/Progress.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Theme.h"
#include "core/ui/Timing.h"

#include <QAction>
#include <QDateTime>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace members {

namespace theme = core::theme;
using core::theme::kPoppins;

namespace {

using core::theme::kTeal;
// Shown in the failure view by `_fetchVisiteurs`, which sends no request when the session has no
// named church.
const QString kMissingChurch =
    QStringLiteral("Nom de l'église locale non trouvé. Veuillez vous reconnecter.");

// Joins the caller's prefix to the problem's own description, so that loading and deleting word a
// reply they cannot read in the same way, each after its own prefix.
QString decodeText(const QString& prefix, const core::Problem& problem)
{
    return prefix + problem.description;
}

// The backend's message when it refused, or `fallback`; a message that is not a text is a decoding
// problem.
QString refusalText(const QString& prefix, const core::Problem& problem, const QString& fallback)
{
    // `textRefusalWords` can itself fail, and its problem then takes the place of the original
    // one. A refusal worded "Accès refusé" after the deletion prefix gives "Erreur lors de la
    // suppression: Accès refusé".
    const core::Outcome<QString> words = core::textRefusalWords(problem, fallback);
    return words ? prefix + words.value() : decodeText(prefix, words.problem());
}

const QString kDecoding = QStringLiteral("Erreur de décodage JSON: ");
const QString kDeleteFailure = QStringLiteral("Erreur lors de la suppression: ");

// One wording for each way the list request can fail; `_fetchVisiteurs` gets the matching one
// through `text`. The lambdas capture nothing and build their text from the problem they receive,
// so this single constant serves every load.
const core::FailureTexts kListTexts{
    .transport = [](const core::Problem& p) { return QStringLiteral("Erreur de connexion: ") + p.errorText; },
    .status =
        [](const core::Problem& p) {
            return QStringLiteral("Erreur de connexion au serveur: ") + p.statusText();
        },
    .notJson = [](const core::Problem& p) { return decodeText(kDecoding, p); },
    .shape = [](const core::Problem& p) { return decodeText(kDecoding, p); },
    .refused =
        [](const core::Problem& p) {
            // Unlike a refused deletion, the backend's words stand here without a prefix. Only a
            // refusal message that is not a text gets the decoding prefix.
            const core::Outcome<QString> words =
                core::textRefusalWords(p, QStringLiteral("Erreur lors de la récupération des visiteurs."));
            return words ? words.value() : decodeText(kDecoding, words.problem());
        },
};

// The wording for a failed deletion, used by `_supprimerVisiteur`. A bad status gives a fixed
// sentence without the status itself, whereas the list's text includes it.
const core::FailureTexts kDeleteTexts{
    .transport = [](const core::Problem& p) { return kDeleteFailure + p.errorText; },
    .status =
        [](const core::Problem&) { return QStringLiteral("Erreur de connexion lors de la suppression."); },
    .notJson = [](const core::Problem& p) { return decodeText(kDeleteFailure, p); },
    .shape = [](const core::Problem& p) { return decodeText(kDeleteFailure, p); },
    .refused =
        [](const core::Problem& p) {
            return refusalText(kDeleteFailure, p, QStringLiteral("Une erreur est survenue."));
        },
    .deletion = true,
};

// Writes an optional date for the diagnostic lines of `_fetchVisiteurs`, where an unset filter
// reads "null". The request itself is given the optional date, not this text.
QString isoOrNull(const std::optional<QDate>& date)
{
    return date ? core::format::wireDate(*date) : QStringLiteral("null");
}

using core::ui::plainLabel;

// Gives the header's actions, the retry button and the empty view's button one shape, leaving only
// the text, icon and colours to the caller. The minimum height of 44 equals that of `headerField`,
// so that buttons and fields match in the header row.
QPushButton* iconButton(const QString& text, const QString& icon, const QColor& background,
                        const QColor& foreground, QWidget* parent)
{
    core::ui::IconTextLook look;
    look.background = background;
    look.foreground = foreground;
    look.padding = QStringLiteral("0 18px");
    look.minimumHeight = 44;
    return core::ui::iconTextButton(text, icon, look, parent);
}

// Builds the search field and both date fields. The hint is also the accessible name, since no
// label stands beside the field. The focused border is 2 pixels wide instead of 1, and
// `buildHeader` counts the wider one when it works out minimum widths.
QLineEdit* headerField(const QString& hint, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setPlaceholderText(hint);
    field->setAccessibleName(hint);
    field->setFont(theme::font(kPoppins, 14));
    field->setMinimumHeight(44);
    field->setStyleSheet(theme::sheet(
        QStringLiteral("QLineEdit { background: rgba($white, 38); color: white; border: 1px solid "
                       "rgba($white, 90); border-radius: 10px; padding: 0 8px; }"
                       "QLineEdit:focus { border: 2px solid white; }")));
    // The style sheet sets the colour of typed text but none for the placeholder, so the palette
    // supplies that one, fainter than the plain white of the text.
    QPalette pal = field->palette();
    pal.setColor(QPalette::PlaceholderText, theme::whiteAt(179));
    pal.setColor(QPalette::Text, Qt::white);
    field->setPalette(pal);
    return field;
}

// The text, the cursor and the selection of a field, as one comparable value.
QString searchValue(const QLineEdit* field)
{
    // With "Jo" typed, the cursor at the end and nothing selected, this gives "2|-1|0|Jo", since
    // Qt reports a selection start of -1 when there is none. The text comes last, so a "|" typed
    // by the user cannot be mistaken for one of the separators before it.
    return QString::number(field->cursorPosition()) + u'|' + QString::number(field->selectionStart()) + u'|' +
           QString::number(field->selectionLength()) + u'|' + field->text();
}

// A white card with rounded corners, raised on a soft shadow.
core::ui::ElevatedCard* raisedCard(QWidget* parent)
{
    core::ui::CardLook look;
    look.shadowOffset = QPoint(0, 3);
    auto* card = new core::ui::ElevatedCard(look, 0, parent);
    card->setCardInsets({8, 6, 8, 12});
    return card;
}

} // namespace

// The order of the steps matters. The data source must exist before `buildLoadView` hands it to
// the table, the header must be built before its search field is connected, and the first load
// comes last because `render` uses the widgets of both parts.
ListeVisiteursDovuduzScreen::ListeVisiteursDovuduzScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ListeVisiteursDovuduzScreen"));
    setAttribute(Qt::WA_OpaquePaintEvent);

    // A single-shot timer: each `start` while it is running begins the wait again, so a burst of
    // typing leads to one request after the last change instead of one for each letter.
    m_debounce = new core::ui::SearchDebounce(this);
    m_debounce->setSingleShot(true);
    m_debounce->setInterval(core::ui::interval(core::ui::Interval::SearchDebounce));
    connect(m_debounce, &QTimer::timeout, this, &ListeVisiteursDovuduzScreen::_fetchWithCurrentFilters);

    // Starts with no visitors, so that the table has a model before the first reply. Each
    // successful load replaces it with a new source given the same deletion callback, which
    // receives a visitor's id rather than a row number.
    m_visiteurDataSource = new VisiteurDataSource(
        {}, [this](qint64 id) { _confirmSupprimerVisiteur(id); }, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    m_content = buildLoadView();
    auto* contentMargins = new QVBoxLayout;
    contentMargins->setContentsMargins(16, 16, 16, 16);
    contentMargins->addWidget(m_content);
    column->addLayout(contentMargins, 1);

    // Three signals lead to the same slot because text, cursor and selection can change
    // separately. One key press may raise more than one of them; `noteSearchChange` compares
    // values and ignores the repeats.
    connect(m_searchController, &QLineEdit::textChanged, this,
            &ListeVisiteursDovuduzScreen::noteSearchChange);
    connect(m_searchController, &QLineEdit::cursorPositionChanged, this,
            &ListeVisiteursDovuduzScreen::noteSearchChange);
    connect(m_searchController, &QLineEdit::selectionChanged, this,
            &ListeVisiteursDovuduzScreen::noteSearchChange);
    // Records the field's starting state, so that the first signal is compared with what the field
    // really holds and not with a value that was never set.
    m_searchValue = searchValue(m_searchController);
    core::ui::addRefreshKey(this, [this] { _fetchWithCurrentFilters(); });

    _fetchVisiteurs();
}

ListeVisiteursDovuduzScreen::~ListeVisiteursDovuduzScreen()
{
    // Drops a search still waiting for its pause, so that no load starts while the screen is being
    // taken down.
    m_debounce->stop();
}

// Creates the widgets that `render` later updates: both date fields and the button that clears
// them. The buttons and the date pickers start their actions directly, while the search field is
// connected by the constructor, once this method has returned.
QWidget* ListeVisiteursDovuduzScreen::buildHeader()
{
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("visiteursHeader"));
    // Too narrow for one row, the search goes on a row of its own above the rest, and the buttons
    // under the dates when these do not leave them room.
    auto* row = new core::ui::LeadWrapLayout(header);
    row->setContentsMargins(20, 18, 20, 22);
    row->setSpacing(12);
    constexpr int visiteurGap = 12;

    m_searchController = headerField(QStringLiteral("Rechercher par nom de visiteur"), header);
    m_searchController->setObjectName(QStringLiteral("searchField"));
    core::ui::fieldIcon(m_searchController, theme::icon(QStringLiteral("search"), 22, theme::whiteAt(220)),
                        QLineEdit::LeadingPosition, QStringLiteral("Rechercher"));
    // The padding and the focused border of the header fields' style sheet.
    constexpr int fieldSides = 8 + 2;
    m_searchController->setMinimumWidth(
        core::ui::lineEditWidthFor(m_searchController, m_searchController->placeholderText(), fieldSides));
    row->addWidget(m_searchController, 3);

    auto* dates = new QWidget(header);
    auto* dateRow = new QHBoxLayout(dates);
    dateRow->setContentsMargins(0, 0, 0, 0);
    dateRow->setSpacing(visiteurGap);
    // Builds either date field; `isDebut` decides which member it reads and writes. The inner
    // lambdas run long after this method has returned, so they capture `this` and `isDebut` by
    // value and not the local variables around them.
    const auto dateField = [&](const QString& hint, const QString& name, bool isDebut) {
        QLineEdit* field = headerField(hint, dates);
        field->setObjectName(name);
        auto* date = new core::ui::DateField(field, nullptr, [this, isDebut] {
            core::ui::DatePickerOptions options;
            // The picker opens on the day already chosen for this field, or on today if there is
            // none. Days run from 1 January 2000 to today, and today is read each time the options
            // are built, so a screen left open past midnight does not keep an old limit.
            options.initialDate = (isDebut ? m_dateDebut : m_dateFin).value_or(QDate::currentDate());
            options.firstDate = QDate(2000, 1, 1);
            options.lastDate = QDate::currentDate();
            options.primary = kTeal;
            options.buttonColor = kTeal;
            return options;
        });
        // A picked day is stored first, because both calls after it read the member: `render`
        // writes it in the field and shows the clear button, then the load sends it. There is no
        // pause as there is for typing, since a pick is one finished choice.
        connect(date, &core::ui::DateField::picked, this, [this, isDebut](const QDate& day) {
            (isDebut ? m_dateDebut : m_dateFin) = day;
            render();
            _fetchWithCurrentFilters();
        });
        QAction* pick = date->addIcon(
            theme::icon(QStringLiteral("calendar_today"), 20, Qt::white), QLineEdit::TrailingPosition,
            isDebut ? QStringLiteral("Choisir la date de début") : QStringLiteral("Choisir la date de fin"));
        pick->setToolTip(hint);
        // Room for a whole date beside the calendar button, whatever else the row holds.
        field->setMinimumWidth(core::ui::lineEditWidthFor(field, QStringLiteral("00/00/0000"), fieldSides));
        dateRow->addWidget(field, 1);
        return field;
    };
    m_dateDebutController = dateField(QStringLiteral("Début"), QStringLiteral("dateDebutField"), true);
    m_dateFinController = dateField(QStringLiteral("Fin"), QStringLiteral("dateFinField"), false);

    m_clearDates = new QToolButton(dates);
    m_clearDates->setObjectName(QStringLiteral("clearDatesButton"));
    m_clearDates->setToolTip(QStringLiteral("Effacer les filtres de date"));
    m_clearDates->setAccessibleName(QStringLiteral("Effacer les filtres de date"));
    m_clearDates->setIcon(theme::icon(QStringLiteral("clear"), 24, Qt::white));
    m_clearDates->setIconSize(QSize(24, 24));
    m_clearDates->setAutoRaise(true);
    m_clearDates->setCursor(Qt::PointingHandCursor);
    m_clearDates->setFixedSize(40, 40);
    m_clearDates->setStyleSheet(
        theme::sheet(QStringLiteral("QToolButton { border: none; border-radius: 20px; }"
                                    "QToolButton:hover { background: rgba($white, 40); }")));
    connect(m_clearDates, &QToolButton::clicked, this, &ListeVisiteursDovuduzScreen::_clearDateFilters);
    dateRow->addWidget(m_clearDates);
    // The two dates share the width the search leaves, as two shares beside its three.
    row->addWidget(dates, 2);

    auto* actions = new QWidget(header);
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(visiteurGap);
    auto* ajouter = iconButton(QStringLiteral("Ajouter"), QStringLiteral("add"), core::theme::kAmber,
                               theme::kTextHigh, actions);
    ajouter->setObjectName(QStringLiteral("ajouterButton"));
    connect(ajouter, &QPushButton::clicked, this, &ListeVisiteursDovuduzScreen::_addVisiteur);
    actionRow->addWidget(ajouter);
    auto* imprimer = iconButton(QStringLiteral("Imprimer"), QStringLiteral("print"), theme::kVisitorInfo,
                                Qt::white, actions);
    imprimer->setObjectName(QStringLiteral("imprimerButton"));
    connect(imprimer, &QPushButton::clicked, this, &ListeVisiteursDovuduzScreen::_printList);
    actionRow->addWidget(imprimer);
    row->addWidget(actions);
    return header;
}

// Prepares the views between which `render` switches. Retrying after a failure keeps the name and
// dates in the header, as the refresh key does.
core::ui::LoadView* ListeVisiteursDovuduzScreen::buildLoadView()
{
    core::ui::LoadViewLook look;
    look.ringColor = kTeal;
    look.ringDiameter = 40;
    look.loadingText = QStringLiteral("Chargement des visiteurs...");
    look.loadingFont = theme::font(kPoppins, 16);
    look.loadingStyle = core::ui::textColourStyle(theme::kTeal);
    look.failureName = QStringLiteral("errorView");
    look.failureTextName = QStringLiteral("errorMessage");
    look.failureMargins = QMargins(40, 0, 40, 0);
    look.failureIconColor = core::theme::kDanger;
    look.failureFont = theme::font(kPoppins, 16);
    look.failureStyle = core::ui::textColourStyle(theme::kDanger);
    look.retryGap = 20;
    look.failureSpacing = -1;
    look.retryButton = [](QWidget* parent) {
        return iconButton(QStringLiteral("Réessayer"), QStringLiteral("refresh"), kTeal, Qt::white, parent);
    };
    auto* view = new core::ui::LoadView(look, this);
    view->setObjectName(QStringLiteral("visiteursContent"));
    view->loadingView()->setObjectName(QStringLiteral("loadingView"));
    connect(view, &core::ui::LoadView::retryRequested, this,
            &ListeVisiteursDovuduzScreen::_fetchWithCurrentFilters);
    view->setContent(buildTableView());
    view->setEmpty(buildEmptyView());
    return view;
}

QWidget* ListeVisiteursDovuduzScreen::buildTableView()
{
    auto* card = raisedCard(this);
    card->setObjectName(QStringLiteral("tableCard"));
    auto* column = new QVBoxLayout(card);
    // Keeps the margins the card already has and adds 6 pixels at the top, instead of the layout's
    // default margins.
    column->setContentsMargins(card->contentsMargins() + QMargins(0, 6, 0, 0));
    m_table = new core::ui::PaginatedTable(card);
    m_table->setObjectName(QStringLiteral("visiteursTable"));
    core::ui::TableStyle style;
    style.rowHeight = 50;
    style.headingHeight = 56;
    style.columnSpacing = 20;
    style.horizontalMargin = 10;
    style.headingBackground = theme::withOpacity(kTeal, 0.15);
    style.headingFont = theme::font(kPoppins, 14, QFont::Bold);
    style.headingColor = kTeal;
    style.cellFont = theme::font(kPoppins, 14);
    style.cellColor = theme::kVisitorDark;
    style.evenRowBackground = theme::kVisitorGround;
    style.oddRowBackground = Qt::white;
    style.footerFont = theme::font(kPoppins, 12);
    const qreal large = 1.2;
    const Qt::Alignment centred = Qt::AlignCenter;
    // Each text column at least as wide as its heading. Beside the menu of a narrow window the place,
    // the provenance, the contact and then the sex give way, in that order, so that the name and the
    // date stay whole with the delete button in sight; the whole row is in the printed list.
    const auto textColumn = [&](const QString& heading, qreal flex, int hideOrder, const QString& longest) {
        // Measures with `style`, captured by reference, so the heading and cell fonts must be set
        // before the column list below is built. The date column passes "00/00/0000" as its
        // longest text, which makes room for a whole date as well as for the heading.
        core::ui::TableColumn column{heading, flex};
        column.minimumWidth = core::ui::wholeTextWidth(style, heading, longest);
        column.hideOrder = hideOrder;
        return column;
    };
    core::ui::TableColumn sexe{QStringLiteral("Sexe"), 0, 80};
    sexe.hideOrder = 4;
    const QList<core::ui::TableColumn> visiteurColumns{
        textColumn(QStringLiteral("Nom & Prénom"), large, 0, QString()),
        textColumn(QStringLiteral("Date Visite"), 1, 0, QStringLiteral("00/00/0000")),
        textColumn(QStringLiteral("Provenance"), 1, 2, QString()),
        textColumn(QStringLiteral("Contact"), 1, 3, QString()),
        textColumn(QStringLiteral("Lieu Habitation"), 1, 1, QString()),
        sexe,
        {QStringLiteral("Chrétien"), 0, 80, centred},
        {QStringLiteral("Actions"), 0, 80, centred},
    };
    m_table->setTableStyle(style);
    m_table->setColumns(visiteurColumns);
    m_table->setRowsPerPage(10);
    // Returning null leaves the cell without a widget. Only the actions column gets a button, and
    // only for a visitor with an id, because deletion needs one. The data source is read through
    // the member on each call, so the factory keeps working after a load has replaced it.
    m_table->setCellWidgetFactory([this](int row, int column, QWidget* parent) -> QWidget* {
        if (column != VisiteurDataSource::Actions || !m_visiteurDataSource->visiteurs().value(row).hasId)
            return nullptr;
        auto* button = new QToolButton(parent);
        button->setObjectName(QStringLiteral("supprimerVisiteur"));
        button->setToolTip(QStringLiteral("Supprimer"));
        // Heard without the row around it, the name says what goes.
        button->setAccessibleName(QStringLiteral("Supprimer le visiteur"));
        // Told apart from the other rows' bins by the visitor it deletes.
        button->setAccessibleDescription(m_visiteurDataSource->visiteurs().value(row).nom_prenom);
        button->setIcon(theme::icon(QStringLiteral("delete"), 20, core::theme::kDanger));
        button->setIconSize(QSize(20, 20));
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setFixedSize(80, 40);
        button->setStyleSheet(
            theme::sheet(QStringLiteral("QToolButton { border: none; border-radius: 20px; }"
                                        "QToolButton:hover { background: rgba($danger, 25); }")));
        // The button knows only its row. The data source turns the request into a call of its
        // deletion callback with an id, which opens the confirmation; from there on the id is
        // carried, so a reload that moves the rows does not change which visitor is meant.
        connect(button, &QToolButton::clicked, this,
                [this, row] { m_visiteurDataSource->requestDelete(row); });
        return button;
    });
    m_table->setModel(m_visiteurDataSource);
    column->addWidget(m_table);
    m_tableCard = card;
    return card;
}

QWidget* ListeVisiteursDovuduzScreen::buildEmptyView()
{
    auto* refresh =
        iconButton(QStringLiteral("Actualiser la liste"), QStringLiteral("refresh"), kTeal, Qt::white, this);
    refresh->setObjectName(QStringLiteral("actualiserButton"));
    connect(refresh, &QPushButton::clicked, this, [this] { _fetchVisiteurs(); });
    core::ui::EmptyStateLook look;
    look.icon = QStringLiteral("people");
    look.iconColor = core::theme::kGrey500;
    look.font = theme::font(kPoppins, 18);
    look.textColor = theme::kVisitorMuted;
    return core::ui::emptyStateView(
        look, QStringLiteral("Aucun visiteur trouvé pour l'église locale ou les filtres actuels."), refresh,
        this);
}

// Brings the widgets in line with the state, and must be called after a change to the load, the
// error, the list or the dates. The order of the tests is the priority: a running load hides an
// earlier list, and an error hides rows still held from a previous load. The empty view therefore
// means that a load ended without an error and without visitors.
void ListeVisiteursDovuduzScreen::render()
{
    if (m_load.isLoading())
        m_content->showLoading();
    else if (!m_errorMessage.isEmpty())
        m_content->showFailure(m_errorMessage);
    else if (!m_visiteurs.isEmpty())
        m_content->showContent();
    else
        m_content->showEmpty();
    m_content->failureLabel()->setText(m_errorMessage);
    // One chosen date is enough to show the button, as either end of the period can be set alone.
    // The fields are rewritten from the members, so a date must be changed there and not in the
    // field.
    m_clearDates->setVisible(m_dateDebut || m_dateFin);
    m_dateDebutController->setText(m_dateDebut ? core::format::frenchDate(*m_dateDebut) : QString());
    m_dateFinController->setText(m_dateFin ? core::format::frenchDate(*m_dateFin) : QString());
}

// The widget is marked as opaque, so Qt does not clear it beforehand and the first fill must cover
// the whole rectangle. The header's gradient is painted here as well, beneath the header widget,
// and follows its current geometry when the header wraps onto more rows.
void ListeVisiteursDovuduzScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), theme::kVisitorWash);
    const QWidget* header = findChild<QWidget*>(QStringLiteral("visiteursHeader"));
    if (!header)
        return;
    QLinearGradient gradient(header->geometry().topLeft(), header->geometry().topRight());
    gradient.setColorAt(0, kTeal);
    gradient.setColorAt(1, theme::kTeal600);
    painter.fillPath(core::ui::bottomRoundedPath(header->geometry(), 20), gradient);
}

void ListeVisiteursDovuduzScreen::noteSearchChange()
{
    // Typing, a move of the cursor or a new selection restarts the pause; focus coming back to
    // the field after a dialog closes, which changes none of them, does not.
    const QString value = searchValue(m_searchController);
    if (value == m_searchValue)
        return;
    // The new value is stored before the wait begins, so that further signals for the same change
    // compare equal and do not restart the timer.
    m_searchValue = value;
    m_debounce->start();
}

void ListeVisiteursDovuduzScreen::_fetchWithCurrentFilters()
{
    _fetchVisiteurs(m_searchController->text(), m_dateDebut, m_dateFin);
}

// The load is started before the first `render`, which therefore shows the loading view, and the
// old error is cleared so that it cannot return when the load ends. `m_visiteurs` is left alone
// until a reply succeeds.
void ListeVisiteursDovuduzScreen::_fetchVisiteurs(const std::optional<QString>& nom,
                                                  const std::optional<QDate>& dateDebut,
                                                  const std::optional<QDate>& dateFin)
{
    const quint64 generation = m_load.start();
    m_errorMessage.clear();
    render();

    const core::SessionChurch church = core::SessionChurch::current();
    core::diag(QStringLiteral("--- _fetchVisiteurs appelée ---"));
    core::diag(QStringLiteral("Nom de l'église stocké: ") +
               church.sessionText().value_or(QStringLiteral("null")));
    core::diag(QStringLiteral("Paramètre nom: ") + nom.value_or(QStringLiteral("null")));
    core::diag(QStringLiteral("Paramètre dateDebut: ") + isoOrNull(dateDebut));
    core::diag(QStringLiteral("Paramètre dateFin: ") + isoOrNull(dateFin));

    if (!church.isNamed()) {
        // The load has to be finished before `render`, otherwise the loading view would stay in
        // place of this message. The church's name is read further down only once this test has
        // passed.
        m_load.finish(generation);
        m_errorMessage = kMissingChurch;
        render();
        return;
    }

    const QString loadedNom = nom.value_or(QString());
    // The callback keeps its own copies of the filters. The header may change while the request is
    // under way, and the reply must be recorded with the filters that were sent. The generation
    // tells replies apart: if load 2 starts before load 1 answers, the reply to load 1 is dropped
    // and changes nothing.
    api::listVisiteurs(
        {.egliseLocale = *church.name(), .nom = nom, .dateDebut = dateDebut, .dateFin = dateFin}, this,
        [this, generation, loadedNom, dateDebut, dateFin](const core::Outcome<QList<Visiteur>>& outcome) {
            // A newer load has started since: its outcome is the one to show.
            if (!m_load.finish(generation))
                return;
            if (outcome) {
                m_visiteurs = outcome.value();
                m_loadedNom = loadedNom;
                m_loadedDebut = dateDebut;
                m_loadedFin = dateFin;
                // The member is switched before `setModel`, because the table's cell factory reads
                // it to build the delete buttons. The old source is released only after the table
                // has moved to the new one, and through `deleteLater`, so that it is not destroyed
                // while a call from it may still be running.
                auto* previous = m_visiteurDataSource;
                m_visiteurDataSource = new VisiteurDataSource(
                    m_visiteurs, [this](qint64 id) { _confirmSupprimerVisiteur(id); }, this);
                m_table->setModel(m_visiteurDataSource);
                // The new list may be shorter than the old one, so paging starts again from the
                // first page.
                m_table->firstPage();
                previous->deleteLater();
                render();
                core::ui::fadeIn(m_tableCard, 500, QEasingCurve::OutQuad);
                return;
            }
            m_errorMessage = kListTexts.text(outcome.problem());
            render();
        });
}

// Clears both dates together and leaves the name search in force. `render` empties the fields and
// hides the button at once, without waiting for the reply.
void ListeVisiteursDovuduzScreen::_clearDateFilters()
{
    m_dateDebut.reset();
    m_dateFin.reset();
    render();
    _fetchVisiteurs(m_searchController->text(), std::nullopt, std::nullopt);
}

void ListeVisiteursDovuduzScreen::_confirmSupprimerVisiteur(qint64 id)
{
    const core::ui::AlertSpec alert = core::ui::deleteConfirmation({
        .titleFont = theme::font(theme::kMontserrat, 20, QFont::Bold),
        .titleColor = kTeal,
        .message =
            QStringLiteral("Êtes-vous sûr de vouloir supprimer ce visiteur ? Cette action est irréversible."),
        .messageFont = theme::font(kPoppins, 15),
        .messageColor = theme::kVisitorDark,
        .radius = 16,
        .deleteFill = core::theme::kDanger,
        .deleteRadius = 8,
        .deletePadding = QStringLiteral("8px 18px"),
        .deleteHoverFill = theme::kDangerPressed,
        .deleteGreyWhenDisabled = false,
    });
    // The confirmation is answered later, when the screen may be gone, hence the guarded pointer:
    // the deletion is then not started. `close` is passed on because the dialog is closed by the
    // code that handles the reply, not by the click.
    QPointer<ListeVisiteursDovuduzScreen> self(this);
    core::ui::confirmThenRun(this, alert, [self, id](const core::ui::CloseConfirmation& close) {
        if (self)
            self->_supprimerVisiteur(id, close);
    });
}

void ListeVisiteursDovuduzScreen::_supprimerVisiteur(qint64 id, const core::ui::CloseConfirmation& close)
{
    // `closeAndReport` joins closing the confirmation to what follows the reply. On success the
    // message is shown and the list is loaded again with the current filters, so the visitor
    // disappears through the new list and not by removing a row here.
    api::deleteVisiteur(
        id, this,
        core::ui::closeAndReport<core::Accepted>(
            close, {
                       .succeeded =
                           [this](const core::Accepted&) {
                               core::ui::showFloatingSnackBar(
                                   this, QStringLiteral("Visiteur supprimé avec succès !"),
                                   core::theme::kGreenDark);
                               _fetchWithCurrentFilters();
                           },
                       .failureText = [](const core::Problem& problem) { return kDeleteTexts.text(problem); },
                       .sayFailure =
                           [this](const QString& text, const core::Problem&) {
                               core::ui::showFloatingSnackBar(this, text, core::theme::kRed);
                           },
                       .reload = [this] { _fetchWithCurrentFilters(); },
                   }));
}

void ListeVisiteursDovuduzScreen::_addVisiteur()
{
    // The dialog calls back at a time the screen does not control, so it holds a guarded pointer
    // and does nothing if the screen has been destroyed. The reload uses the filters as they are
    // at that moment, not as they were when the dialog opened.
    QPointer<ListeVisiteursDovuduzScreen> self(this);
    auto* dialog = new SaisieVisiteurDialog([self] {
        if (self)
            self->_fetchWithCurrentFilters();
    });
    core::ui::OverlayDialog::show(this, dialog);
}

void ListeVisiteursDovuduzScreen::_printList()
{
    // An empty list is answered with a message, but a click during a print already under way is
    // ignored without one, so that two reports are never prepared at once from this screen.
    if (m_visiteurs.isEmpty()) {
        core::ui::showFloatingSnackBar(this, QStringLiteral("Aucun visiteur à imprimer."),
                                       core::theme::kOrange);
        return;
    }
    if (m_printing)
        return;
    core::ui::showFloatingSnackBar(this, QStringLiteral("Génération du PDF en cours..."), theme::kBlue);
    const std::optional<QString> church = core::SessionChurch::current().sessionText();
    // The report uses the filters saved with the loaded list. If the user types a new name and
    // prints before the pause has ended, the rows are still those of the previous search, and so
    // is the name given to the report.
    const VisiteurReportContent content =
        makeVisiteurReport(church.value_or(QString()), m_loadedNom, m_loadedDebut, m_loadedFin, m_visiteurs,
                           QDate::currentDate());
    // Set before the call, so that an outcome reported straight away can reset it; set afterwards,
    // the flag would stay on and block every later print.
    m_printing = true;
    QPointer<ListeVisiteursDovuduzScreen> self(this);
    printVisiteurReport(this, content, [self](core::Printer::Outcome outcome, const QString& why) {
        if (!self)
            return;
        // The flag is reset before the outcome is looked at, so a failed print can be tried again
        // just like a successful one.
        self->m_printing = false;
        static const core::PrintNotices notices{
            .printed = QStringLiteral("Le PDF a été généré et ouvert pour impression."),
            .printedColour = theme::kSuccess,
            .failedPrefix = QStringLiteral("Échec de l'impression du rapport : "),
            .failedColour = theme::kFailure,
        };
        core::notifyPrintOutcome(outcome, why, notices, [self](const QString& message, const QColor& colour) {
            core::ui::showFloatingSnackBar(self, message, colour);
        });
    });
}

} // namespace members
