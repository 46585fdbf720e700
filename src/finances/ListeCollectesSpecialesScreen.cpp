/*
 * Shows the special collections of the session's church as cards, under a bar with their total and
 * a date range. The constructor starts a load ticket and queues _loadInitialData(), which reads
 * the church, then fetches or shows a failure. Date changes, refresh, retry and successful writes
 * lead back to _fetchCollectes(), whose ticket lets only the newest reply change the rows, total
 * or message. Handlers change the state first, then render() copies it into the widgets. Printing
 * uses the same loaded rows and total.
 */
#include "finances/ListeCollectesSpecialesScreen.h"

#include "finances/AjouterCollecteSpecialeScreen.h"
#include "finances/CollectesSpecialesApi.h"
#include "finances/CollectesSpecialesReport.h"
#include "finances/FinanceKit.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/FailureEntries.h"
#include "core/backend/ReplyReader.h"
#include "core/format/DateText.h"
#include "core/format/PlainText.h"
#include "core/ui/AlertCard.h"
#include "core/ui/ConfirmAction.h"
#include "core/ui/Controls.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/LeadWrapLayout.h"
#include "core/ui/LoadView.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/PickerField.h"
#include "core/ui/RecyclingList.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"
#include "core/ui/WrappingText.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace finances {

namespace theme = core::theme;
using core::format::currencyAmount;
using core::format::Money;
using core::ui::plainLabel;

namespace {

// Passed to currencyAmount() for the card amounts and the total alike, so both read the same.
const QString kCollectesFCFA = QStringLiteral("FCFA");

// False for an empty comment and for the exact word "Aucun". The comparison is case-sensitive, so
// "aucun" or "Aucun retard" would still be shown.
bool collecteShowsComment(const CollecteSpeciale& c)
{
    return !c.commentaire.isEmpty() && c.commentaire != QLatin1String("Aucun");
}

// One collection's card: its designation with a menu holding "Supprimer", then its amount, date
// and comment.
class CollecteCard : public core::ui::ElevatedCard {
public:
    // Builds the widgets with empty values; bind() fills them for a row. The delete callback
    // receives the card and not a row number, because a recycled card can stand for another row
    // later and its row has to be looked up at the click.
    CollecteCard(std::function<void(CollecteCard*)> onDelete, QWidget* parent)
        : core::ui::ElevatedCard(core::ui::CardLook{}, 0, parent)
    {
        setObjectName(QStringLiteral("collecteCard"));
        setCardInsets({4, 2, 4, 6});
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 8, 8, 10);
        column->setSpacing(4);
        auto* top = new QHBoxLayout;
        m_designation =
            plainLabel(QString(), theme::font(theme::kPoppins, 16, QFont::Bold), theme::kDeepPurple, this);
        m_designation->setObjectName(QStringLiteral("collecteDesignation"));
        // The stretch of 1 gives the designation the spare width and keeps the menu button at the
        // right edge.
        top->addWidget(m_designation, 1);
        m_menu = core::ui::roundIconButton(QStringLiteral("more_vert"), theme::kGrey700,
                                           QStringLiteral("Actions"), this);
        m_menu->setObjectName(QStringLiteral("menuButton"));
        m_menu->setAccessibleName(QStringLiteral("Actions"));
        auto* menu = new QMenu(m_menu);
        QAction* supprimer = menu->addAction(theme::icon(QStringLiteral("delete"), 20, theme::kRed),
                                             QStringLiteral("Supprimer"));
        supprimer->setObjectName(QStringLiteral("supprimerAction"));
        // The menu's one item deletes: its text is red like its icon.
        menu->setStyleSheet(QStringLiteral("QMenu::item { color: %1; }").arg(theme::kRed.name()));
        // The card is the connection's context object, so the connection ends with the card.
        connect(supprimer, &QAction::triggered, this, [this, onDelete] { onDelete(this); });
        m_menu->setMenu(menu);
        // A plain click opens the menu, with no separate arrow to aim at.
        m_menu->setPopupMode(QToolButton::InstantPopup);
        // Appended to the sheet the button already has, since setStyleSheet() replaces the whole
        // text and would otherwise drop the round button's own look.
        m_menu->setStyleSheet(m_menu->styleSheet() +
                              QStringLiteral(" QToolButton::menu-indicator { image: none; }"));
        top->addWidget(m_menu);
        column->addLayout(top);
        column->addWidget(financeDivider(this));
        m_montant = infoRow(column, QStringLiteral("payments"), theme::kGreen600, QStringLiteral("Montant:"));
        m_date = infoRow(column, QStringLiteral("event_note"), theme::kOrange600, QStringLiteral("Date:"));
        // The comment's icon, label and value sit in a widget of their own, so that bind() can
        // hide all three with one call. A bare layout has no visibility to switch.
        m_commentaireRow = new QWidget(this);
        auto* commentColumn = new QVBoxLayout(m_commentaireRow);
        commentColumn->setContentsMargins(0, 0, 0, 0);
        m_commentaire = infoRow(commentColumn, QStringLiteral("chat_bubble_outline"), theme::kBlueGrey,
                                QStringLiteral("Commentaire:"), m_commentaireRow, true);
        m_commentaire->setObjectName(QStringLiteral("collecteCommentaire"));
        column->addWidget(m_commentaireRow);
        // Takes up height beyond what the rows need, which keeps them together at the top.
        column->addStretch(1);
    }

    // Runs again whenever the card is reused, so it must set every value that depends on the row,
    // including both visibilities in either direction. Anything left out would still show the
    // previous collection.
    void bind(const CollecteSpeciale& c)
    {
        // Cuts the name to the card's width less 90 px for what stands beside it: a card 400 px
        // wide leaves 310 px. The floor of 60 px keeps some text when the card is very narrow or
        // not laid out yet. The full name stays in the tool tip.
        m_designation->setText(QFontMetrics(m_designation->font())
                                   .elidedText(c.designation, Qt::ElideRight, std::max(60, width() - 90)));
        m_designation->setToolTip(c.designation.toHtmlEscaped());
        m_montant->setText(currencyAmount(c.montant, kCollectesFCFA));
        m_date->setText(core::format::frenchWeekdayLongDate(c.dateCollecte));
        m_commentaireRow->setVisible(collecteShowsComment(c));
        m_commentaire->setText(c.commentaire);
        // A collection the backend gave no id cannot be deleted.
        m_menu->setVisible(c.hasId());
        // Told apart from the other rows' menus by the collection it acts on.
        m_menu->setAccessibleDescription(c.designation + QStringLiteral(", ") + m_date->text());
    }

private:
    // A `wrapped` value takes as many lines as it needs, as every long card value.
    QLabel* infoRow(QVBoxLayout* column, const QString& icon, const QColor& colour, const QString& label,
                    QWidget* owner = nullptr, bool wrapped = false)
    {
        // Without an owner the labels belong to the card itself; the comment row passes its own
        // widget, so that its labels are hidden with it.
        QWidget* parent = owner ? owner : this;
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        auto* iconLabel = new QLabel(parent);
        // Drawn for the screen's pixel ratio, so the icon stays sharp on a high-density display.
        iconLabel->setPixmap(theme::iconPixmap(icon, 18, colour, devicePixelRatioF()));
        // Aligned to the top, so that icon and label stay level with the first line when a wrapped
        // value runs over several.
        row->addWidget(iconLabel, 0, Qt::AlignTop);
        row->addWidget(
            plainLabel(label, theme::font(theme::kPoppins, 14, QFont::DemiBold), theme::kBlueGrey700, parent),
            0, Qt::AlignTop);
        QLabel* value =
            wrapped ? core::ui::wrappingLabel(QString(), theme::font(theme::kPoppins, 14), theme::kGrey900,
                                              parent)
                    : plainLabel(QString(), theme::font(theme::kPoppins, 14), theme::kGrey900, parent);
        row->addWidget(value, 1);
        column->addLayout(row);
        // Returned still empty; the caller keeps the pointer so that bind() can fill it in.
        return value;
    }

    // These pointers are set once in the constructor and the widgets belong to the card through Qt
    // parenting, so nothing here deletes them.
    QLabel* m_designation = nullptr;
    QToolButton* m_menu = nullptr;
    QLabel* m_montant = nullptr;
    QLabel* m_date = nullptr;
    QWidget* m_commentaireRow = nullptr;
    QLabel* m_commentaire = nullptr;
};

} // namespace

// Builds the bar, the filters and the card view, then shows the loading state and leaves the first
// fetch to the event loop. The widgets must all exist before render() runs at the end, because it
// uses them without null checks.
ListeCollectesSpecialesScreen::ListeCollectesSpecialesScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ListeCollectesSpecialesScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_appBar = new QWidget(this);
    m_appBar->setObjectName(QStringLiteral("collectesAppBar"));
    auto* bar = new QVBoxLayout(m_appBar);
    // Kept because resizeEvent() changes its side margins with the window's width; the values set
    // here are only a start.
    m_barLayout = bar;
    bar->setContentsMargins(24, 16, 24, 18);
    bar->setSpacing(12);
    auto* totalRow = new QHBoxLayout;
    m_totalCaption =
        plainLabel(QStringLiteral("Montant Total :"), theme::font(theme::kPoppins, 18, QFont::Medium),
                   theme::whiteAt(220), m_appBar);
    totalRow->addWidget(m_totalCaption);
    totalRow->addStretch(1);
    m_totalLabel = plainLabel(QString(), theme::font(theme::kPoppins, 26, QFont::Bold), Qt::white, m_appBar);
    m_totalLabel->setObjectName(QStringLiteral("totalLabel"));
    totalRow->addWidget(m_totalLabel);
    auto* refresh = core::ui::roundIconButton(QStringLiteral("refresh"), Qt::white,
                                              QStringLiteral("Actualiser"), m_appBar);
    refresh->setObjectName(QStringLiteral("refreshButton"));
    refresh->setAccessibleName(QStringLiteral("Actualiser"));
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    connect(refresh, &QToolButton::clicked, this, &ListeCollectesSpecialesScreen::_fetchCollectes);
    totalRow->addWidget(refresh);
    bar->addLayout(totalRow);
    // The date fields and the buttons share a row while it is wide enough; otherwise the buttons take
    // a line of their own under the fields rather than squeezing a date out of its field.
    m_filterBar = new QWidget(m_appBar);
    m_filterBar->setObjectName(QStringLiteral("filterBar"));
    auto* filters = new core::ui::LeadWrapLayout(m_filterBar);
    filters->setContentsMargins(0, 0, 0, 0);
    filters->setSpacing(12);
    auto* dates = new QWidget(m_filterBar);
    auto* dateRow = new QHBoxLayout(dates);
    dateRow->setContentsMargins(0, 0, 0, 0);
    dateRow->setSpacing(12);
    // Ten characters in the shape of a displayed date, used to measure the least width at which
    // either field shows a whole date.
    const QString widestDate = QStringLiteral("00/00/0000");
    m_startField = new FinanceField(QStringLiteral("Date Début"), QStringLiteral("calendar_today"),
                                    theme::kDeepPurple, dates);
    m_startField->setObjectName(QStringLiteral("startField"));
    m_startField->setLabelColor(Qt::white);
    // The options are built by a callback that reads m_startDate when it is called, so the
    // calendar can open on the current choice and not on the one held at construction. Days are
    // offered from 1 January 2000 to 1 January 2101.
    connect(m_startField->makeDateField([this] {
        return financeDateOptions(theme::kDeepPurple, m_startDate, QDate(2000, 1, 1), QDate(2101, 1, 1));
    }),
            &core::ui::DateField::picked, this, [this](const QDate& day) { pickDate(true, day); });
    m_startField->edit()->setMinimumWidth(core::ui::lineEditWidthFor(m_startField->edit(), widestDate, 0));
    // Though it sits in the start field, this button clears both dates.
    m_clearStart = new QToolButton(m_startField);
    m_clearStart->setObjectName(QStringLiteral("clearDatesButton"));
    m_clearStart->setToolTip(QStringLiteral("Effacer les filtres de date"));
    m_clearStart->setAccessibleName(QStringLiteral("Effacer les filtres de date"));
    m_clearStart->setIcon(theme::icon(QStringLiteral("clear"), 20, theme::kGrey700));
    m_clearStart->setAutoRaise(true);
    m_clearStart->setCursor(Qt::PointingHandCursor);
    connect(m_clearStart, &QToolButton::clicked, this, &ListeCollectesSpecialesScreen::_clearDateFilters);
    // Puts the clear button in the same box as the text, after the date field's own parts. The
    // edit's parent must already have a layout at this point.
    m_startField->edit()->parentWidget()->layout()->addWidget(m_clearStart);
    dateRow->addWidget(m_startField, 1);
    m_endField = new FinanceField(QStringLiteral("Date Fin"), QStringLiteral("calendar_today"),
                                  theme::kDeepPurple, dates);
    m_endField->setObjectName(QStringLiteral("endField"));
    m_endField->setLabelColor(Qt::white);
    // Same bounds as the start field. The two calendars do not limit each other; pickDate() puts
    // the range in order afterwards.
    connect(m_endField->makeDateField([this] {
        return financeDateOptions(theme::kDeepPurple, m_endDate, QDate(2000, 1, 1), QDate(2101, 1, 1));
    }),
            &core::ui::DateField::picked, this, [this](const QDate& day) { pickDate(false, day); });
    m_endField->edit()->setMinimumWidth(core::ui::lineEditWidthFor(m_endField->edit(), widestDate, 0));
    dateRow->addWidget(m_endField, 1);
    filters->addWidget(dates, 1);
    // The buttons sit at the bottom of their room, level with the fields' boxes.
    auto* actions = new QWidget(m_filterBar);
    auto* actionColumn = new QVBoxLayout(actions);
    actionColumn->setContentsMargins(0, 0, 0, 0);
    actionColumn->addStretch(1);
    auto* actionRow = new QHBoxLayout;
    actionRow->setSpacing(12);
    QPushButton* ajouter =
        financeButton(QStringLiteral("Ajouter"), QStringLiteral("add"), theme::kGreen600, actions);
    ajouter->setObjectName(QStringLiteral("ajouterButton"));
    connect(ajouter, &QPushButton::clicked, this, &ListeCollectesSpecialesScreen::_ajouter);
    actionRow->addWidget(ajouter);
    QPushButton* imprimer =
        financeButton(QStringLiteral("Imprimer"), QStringLiteral("print"), theme::kBlueDark, actions);
    imprimer->setObjectName(QStringLiteral("imprimerButton"));
    connect(imprimer, &QPushButton::clicked, this, &ListeCollectesSpecialesScreen::_printCollectes);
    actionRow->addWidget(imprimer);
    actionColumn->addLayout(actionRow);
    filters->addWidget(actions);
    bar->addWidget(m_filterBar, 0, Qt::AlignHCenter);
    column->addWidget(m_appBar);

    core::ui::LoadViewLook look;
    look.ringColor = theme::kDeepPurple;
    look.failureIcon = QStringLiteral("sentiment_dissatisfied");
    look.failureIconColor = theme::kRedAccent;
    look.failureFont = theme::font(theme::kPoppins, 16);
    look.failureStyle = core::ui::textColourStyle(theme::kRedAccent);
    look.failureMargins = QMargins(40, 0, 40, 0);
    // A factory and not a finished button, so that the view can create it under a parent of its
    // choosing.
    look.retryButton = [](QWidget* parent) {
        return financeButton(QStringLiteral("Réessayer"), QStringLiteral("refresh"), theme::kDeepPurple,
                             parent);
    };
    m_view = new core::ui::LoadView(look, this);
    m_view->setObjectName(QStringLiteral("collectesContent"));
    connect(m_view, &core::ui::LoadView::retryRequested, this,
            &ListeCollectesSpecialesScreen::_fetchCollectes);
    // Must come before m_list.cards() is used and before rows are set or cleared, because the list
    // holds a null card pointer until then. A delete click travels from the card through rowOf()
    // to _confirmDelete() with the current row.
    m_view->setContent(m_list.makeCards<CollecteCard>(this, QStringLiteral("collectesCards"),
                                                      [this](int row) { _confirmDelete(row); }));
    m_list.cards()->setAccessibleName(QStringLiteral("Collectes spéciales"));
    // Offered inside the empty view, where a date range may be the reason that nothing is listed.
    // render() hides it when no date is set.
    m_clearFromEmpty = core::ui::makeTextButton(QStringLiteral("Effacer les filtres de date"),
                                                theme::font(theme::kPoppins, 15), theme::kDeepPurple, this);
    m_clearFromEmpty->setObjectName(QStringLiteral("clearFromEmptyButton"));
    m_clearFromEmpty->setIcon(theme::icon(QStringLiteral("filter_alt_off"), 20, theme::kDeepPurple));
    connect(m_clearFromEmpty, &QPushButton::clicked, this, &ListeCollectesSpecialesScreen::_clearDateFilters);
    core::ui::EmptyStateLook emptyLook;
    emptyLook.icon = QStringLiteral("note_alt");
    emptyLook.iconSize = 72;
    emptyLook.font = theme::font(theme::kPoppins, 16);
    emptyLook.textColor = theme::kSecondaryText;
    m_view->setEmpty(core::ui::emptyStateView(
        emptyLook,
        QStringLiteral(
            "Aucune collecte spéciale n'a été enregistrée pour cette période ou église locale. Essayez "
            "d'ajuster vos filtres ou d'ajouter une collecte."),
        m_clearFromEmpty, this));
    // These two labels live in the app bar, outside the view, so they are handed over for it to
    // show and hide them with its state.
    m_view->addSummary(m_totalCaption);
    m_view->addSummary(m_totalLabel);
    auto* body = new QVBoxLayout;
    m_bodyLayout = body;
    body->setContentsMargins(16, 0, 16, 8);
    body->addWidget(m_view);
    column->addLayout(body, 1);

    m_list.request().start(); // the first frame shows the loading view
    render();
    // Queued, so it runs once control is back in the event loop and the constructor has finished.
    // Qt drops the call if the page is destroyed before then. The ticket started above keeps the
    // loading view up in the meantime.
    QMetaObject::invokeMethod(this, &ListeCollectesSpecialesScreen::_loadInitialData, Qt::QueuedConnection);
}

// The page paints the bar's background itself, beneath the child widgets. It reads m_appBar's
// geometry at each paint, so the gradient follows when the filter buttons wrap and the bar grows
// taller.
void ListeCollectesSpecialesScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), theme::kLavenderLight);
    const QRect bar = m_appBar->geometry();
    QLinearGradient gradient(bar.topLeft(), bar.bottomRight());
    gradient.setColorAt(0, theme::kBlueDeep);
    gradient.setColorAt(1, theme::kDeepPurple700);
    painter.fillPath(core::ui::bottomRoundedPath(bar, 24), gradient);
}

void ListeCollectesSpecialesScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A window wider than 600 px gives the page side margins of a tenth of its width and a filter bar
    // of at most 1000 px; a narrower one keeps 16 px margins and a bar of at most 95 % of the width.
    const bool wide = window() != this && window()->width() > 600;
    // Integer arithmetic: a page 1200 px wide in a wide window gets margins of 120 px. A page that
    // is its own window counts as narrow whatever its size, and keeps 16 px.
    const int side = wide ? width() / 10 : 16;
    m_barLayout->setContentsMargins(side, 16, side, 18);
    m_bodyLayout->setContentsMargins(side, 0, side, 8);
    // In the narrow case a page of 500 px caps the bar at 475 px. Multiplying before dividing
    // matters, as 95 / 100 alone is 0 in integers.
    m_filterBar->setMaximumWidth(wide ? 1000 : width() * 95 / 100);
}

// Copies the current state into the widgets and starts no load, so it can be called after any
// change. A date that is not set gives an empty field. The list itself decides between ring,
// failure, empty view and cards.
void ListeCollectesSpecialesScreen::render()
{
    m_totalLabel->setText(currencyAmount(m_total, kCollectesFCFA));
    m_startField->setText(m_startDate ? core::format::frenchDate(*m_startDate) : QString());
    m_endField->setText(m_endDate ? core::format::frenchDate(*m_endDate) : QString());
    m_clearStart->setVisible(m_startDate.has_value());
    // Either date is enough here, since an end date alone can also empty the list.
    m_clearFromEmpty->setVisible(m_startDate || m_endDate);
    m_list.show(m_view, m_list.isLoading());
}

// Reads the church once for the page; later fetches use that stored value and do not read the
// session again.
void ListeCollectesSpecialesScreen::_loadInitialData()
{
    m_list.readChurch();
    if (m_list.hasUsableChurch()) {
        _fetchCollectes();
        return;
    }
    // Ends the load begun in the constructor. While it counted as running, the loading ring would
    // win over the message set below.
    m_list.request().cancel();
    m_list.setErrorMessage(QStringLiteral(
        "Nom d'église locale non trouvé. Impossible de charger les collectes. Veuillez vous connecter."));
    render();
}

// Starts a load for the current church and dates. The old message and total go at once, while the
// old rows stay in the list until the reply; printing is refused in between because a load is
// under way.
void ListeCollectesSpecialesScreen::_fetchCollectes()
{
    // Starting a new ticket makes the earlier ones stale. If the user picks two dates quickly, the
    // first reply fails finish() and changes nothing, even if it arrives last.
    const quint64 ticket = m_list.request().start();
    m_list.setErrorMessage(QString());
    m_total = Money();
    if (!m_list.hasUsableChurch()) {
        // The ticket has to be finished before render(), otherwise the page would show the ring
        // and not this message.
        m_list.request().finish(ticket);
        m_list.setErrorMessage(
            QStringLiteral("Impossible de charger les collectes sans le nom de l'église locale."));
        render();
        return;
    }
    render();
    // The church is dereferenced only here, after hasUsableChurch() has held. Dates that are not
    // set are passed on as empty optionals.
    collectes::listCollectes(
        *m_list.church(), m_startDate, m_endDate, this,
        [this, ticket](const core::Outcome<QList<CollecteSpeciale>>& outcome) {
            // A newer load has started since: its reply is the one to show.
            if (!m_list.request().finish(ticket))
                return;
            if (outcome) {
                // The rows go in before the total is worked out, because _calculateTotal() sums
                // what the list holds. An empty reply is a success too: it gives a zero total and
                // the empty view.
                m_list.setRows(outcome.value());
                _calculateTotal();
                render();
                return;
            }
            // Built on the first failure and reused after that, which works because the texts
            // capture nothing from the page.
            static const core::FailureTexts texts{
                .general = QStringLiteral("Aucune collecte spéciale trouvée ou erreur de données."),
                .messageForm = core::MessageForm::TextOnly,
                .status = core::statusWords(QStringLiteral("Erreur serveur: ")),
                .otherwise =
                    [](const core::Problem& p) {
                        // The error text is preferred; the description stands in when that text is
                        // empty.
                        return core::format::joined(
                            {QStringLiteral("Erreur réseau ou inattendue: "),
                             p.errorText.isEmpty() ? p.description : p.errorText,
                             QStringLiteral(". Vérifiez votre connexion et l'URL du serveur.")});
                    },
            };
            // A failed load never leaves the previous collections behind as if they were current.
            m_list.clearRows();
            // A message that is not empty is what makes the view show a failure and what blocks
            // printing, so it is set before render().
            m_list.setErrorMessage(texts.text(outcome.problem()));
            render();
        });
}

// Starts again from zero each time, so repeated calls do not add up: rows of 1000 and 2500 give
// 3500 however often it runs.
void ListeCollectesSpecialesScreen::_calculateTotal()
{
    m_total = Money();
    for (const CollecteSpeciale& c : m_list.rows())
        m_total += c.montant;
}

// Keeps the start no later than the end by moving the other date to the day just picked. With 5 to
// 10 March chosen, picking 12 March as the start gives 12 to 12 March; picking 3 March as the end
// gives 3 to 3 March. A date that is not set stays unset.
void ListeCollectesSpecialesScreen::pickDate(bool isStart, const QDate& day)
{
    if (isStart) {
        m_startDate = day;
        if (m_endDate && day > *m_endDate)
            m_endDate = day;
    } else {
        m_endDate = day;
        if (m_startDate && day < *m_startDate)
            m_startDate = day;
    }
    render();
    _fetchCollectes();
}

void ListeCollectesSpecialesScreen::_clearDateFilters()
{
    // Both dates go before the fetch, so one load covers the change.
    m_startDate.reset();
    m_endDate.reset();
    render();
    _fetchCollectes();
}

// Ignores a row outside the list and a collection without an id, so the at() calls below stay
// within range and the dialog never opens for something that cannot be deleted.
void ListeCollectesSpecialesScreen::_confirmDelete(int row)
{
    if (row < 0 || row >= m_list.rows().size() || !m_list.rows().at(row).hasId())
        return;
    // Copied, not referenced, as the list can be replaced by a later load.
    const CollecteSpeciale c = m_list.rows().at(row);
    const core::ui::AlertSpec alert = core::ui::deleteConfirmation({
        .titleFont = theme::font(theme::kPoppins, 20, QFont::Bold),
        .message = QStringLiteral("Voulez-vous vraiment supprimer la collecte \"") + c.designation +
                   QStringLiteral("\" ?"),
        .messageFont = theme::font(theme::kPoppins, 15),
        .radius = 16,
        .width = 440,
        .deleteFill = theme::kRedAccent,
    });
    // The id and not the row is carried through the dialog. If a reload reorders the list while
    // the question is open, the deletion still concerns the collection that was named in it.
    const QString id = c.ID_COLLECTE_SPECIALE;
    IncomeLoad::confirmThenDelete(
        this, alert, [this, id](const core::ui::CloseConfirmation& close) { _deleteCollecte(id, close); });
}

// Runs once the user has confirmed. The confirmation dialog's close handle goes to
// closeAndReport() together with the handlers for success, failure and reload.
void ListeCollectesSpecialesScreen::_deleteCollecte(const QString& id,
                                                    const core::ui::CloseConfirmation& close)
{
    core::ui::showSnackbar(
        this, core::ui::plainSnackbar(QStringLiteral("Suppression en cours..."), theme::kBlueGrey, 1000));
    collectes::deleteCollecte(
        id, this,
        core::ui::closeAndReport<shared::ActionReply>(
            close, {
                       .succeeded =
                           [this](const shared::ActionReply& reply) {
                               // The backend's own message is shown when the reply has one; the
                               // fixed sentence is the fallback.
                               core::ui::showSnackbar(
                                   this, core::ui::successSnackbar(reply.message.value_or(
                                             QStringLiteral("Collecte supprimée avec succès !"))));
                               // Fetches afresh and does not remove the card by hand, so rows and
                               // total come from the same reply.
                               _fetchCollectes();
                           },
                       .failureText =
                           [](const core::Problem& problem) {
                               // A problem of the reply, or a refusal in words that cannot be read (its
                               // description says why), is told after the page's own words.
                               static const core::FailureTexts texts{
                                   .general = QStringLiteral("Échec de la suppression de la collecte."),
                                   .status = core::statusWords(QStringLiteral("Erreur serveur: ")),
                                   .otherwise =
                                       [](const core::Problem& p) {
                                           // Same choice as for a failed load: the error text
                                           // first, the description when it is empty.
                                           return QStringLiteral("Erreur réseau lors de la suppression: ") +
                                                  (p.errorText.isEmpty() ? p.description : p.errorText);
                                       },
                               };
                               return texts.text(problem);
                           },
                       .sayFailure =
                           [this](const QString& text, const core::Problem&) {
                               core::ui::showSnackbar(this, core::ui::failureSnackbar(text));
                           },
                       .reload = [this] { _fetchCollectes(); },
                   }));
}

// Opens the entry form over the page, sized from the window at that moment, and reloads when the
// form reports a new collection.
void ListeCollectesSpecialesScreen::_ajouter()
{
    auto* form = new AjouterCollecteSpecialeScreen;
    const QWidget* window = this->window();
    const bool wide = window->width() > 600;
    // A window of 620 px gives 540 px and one of 1000 px gives 600 px, the upper limit. At 600 px
    // or less the form takes nine tenths: 500 px gives 450 px.
    const int width = wide ? std::clamp(window->width() - 80, 400, 600) : int(window->width() * 0.9);
    form->setFixedWidth(width);
    // The height may vary between two bounds around 500 px. A window 900 px high gives 500 to 720
    // px; one 500 px high gives 400 to 500 px. The minimum can therefore not exceed the maximum.
    form->setMinimumHeight(std::min(500, int(window->height() * 0.8)));
    form->setMaximumHeight(std::max(500, int(window->height() * 0.8)));
    // The callbacks are kept by the dialog, so they hold a guarded pointer and skip the reload if
    // the page has gone.
    QPointer<ListeCollectesSpecialesScreen> self(this);
    const auto reload = [self] {
        if (self)
            self->_fetchCollectes();
    };
    core::ui::OverlayDialog::show(this, form, {.reloadAfterUncertainWrite = reload},
                                  [reload](const std::optional<QVariant>& result) {
                                      // Reloads only for a result that converts to true. A form
                                      // closed with no result, or with false, leaves the list as
                                      // it is.
                                      if (result && result->toBool())
                                          reload();
                                  });
}

// Prints the loaded rows with the chosen dates and the total. The checks here cover the data,
// while printOnce() covers a print already under way.
void ListeCollectesSpecialesScreen::_printCollectes()
{
    // Only what the last load brought: never old collections behind a failed load, never while loading.
    if (!m_list.canPrintNow()) {
        core::ui::showSnackbar(
            this, core::ui::warningSnackbar(QStringLiteral("Aucune collecte à imprimer."), 2000));
        return;
    }
    // Nothing is built until printOnce() calls this, so a click during a running print makes no
    // report. The report's time is taken at that same moment.
    const auto print = [this](core::Printer::Done done) {
        printCollectesReport(
            this,
            makeCollectesReport(m_startDate, m_endDate, m_list.rows(), m_total, QDateTime::currentDateTime()),
            std::move(done));
    };
    // printOnce() runs this callback only while the page lives, which is what lets it capture this
    // directly.
    m_list.printOnce(this, print, [this](core::Printer::Outcome outcome, const QString& why) {
        if (outcome == core::Printer::Outcome::Failed) {
            core::diag(QStringLiteral("Erreur d'impression: ") + why);
            core::ui::showSnackbar(
                this,
                core::ui::failureSnackbar(
                    QStringLiteral("Erreur lors de la génération ou de l'impression du rapport: ") + why,
                    5000));
            return;
        }
        core::ui::showSnackbar(this, core::ui::successSnackbar(
                                         QStringLiteral("Rapport d'impression généré avec succès!"), 2000));
    });
}

} // namespace finances
