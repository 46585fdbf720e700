/*
 * Shows the due types of the session church for a chosen year and lets the user add or delete
 * them. The constructor builds the widgets and queues the church lookup, which leads to the first
 * fetch. Each fetch takes a ticket from m_load, and a reply whose ticket is out of date is
 * dropped. The state lives in m_load, m_message and m_types, and render() maps it to one view:
 * progress, failure, empty or cards. Year changes, completed deletions and saved entries lead back
 * to _fetchTypesCotisation().
 */
#include "youth/ListeTypesCotisationScreenYULMARODovuduz.h"

#include "core/backend/FailureEntries.h"
#include "core/backend/ReplyReader.h"
#include "youth/CotisationsApi.h"
#include "youth/SaisieTypeCotisationScreenYULMARODovuduz.h"
#include "youth/YouthUi.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/ReplyReader.h"
#include "core/format/Money.h"
#include "core/session/ChurchName.h"
#include "core/ui/AlertCard.h"
#include "core/ui/ChoiceField.h"
#include "core/ui/ConfirmAction.h"
#include "core/ui/Controls.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/LoadView.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"
#include "core/ui/WrappingText.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace youth {

namespace theme = core::theme;

namespace {

// A due type's card: a click beside its delete button tells its label.
class TypeCotisationCard : public core::ui::ElevatedCard {
public:
    TypeCotisationCard(const TypeCotisation& type, std::function<void()> onDelete, QWidget* parent)
        : core::ui::ElevatedCard(core::ui::CardLook{}, 0, parent), m_libelle(type.libelle)
    {
        setObjectName(QStringLiteral("typeCotisationCard"));
        setCursor(Qt::PointingHandCursor);
        setCardInsets({4, 2, 4, 6});
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 12, 8, 12);
        row->setSpacing(16);
        auto* avatar = new QLabel(this);
        avatar->setObjectName(QStringLiteral("typeIcon"));
        const QString icon = typeCotisationIcon(type.libelle);
        // A pixmap does not reveal which icon it was drawn from, so the name is kept as a property
        // of the label as well.
        avatar->setProperty("iconName", icon);
        avatar->setFixedSize(48, 48);
        avatar->setAlignment(Qt::AlignCenter);
        // The radius is half of the 48 pixel side, which turns the square label into a circle.
        avatar->setStyleSheet(QStringLiteral("background: %1; border-radius: 24px;")
                                  .arg(core::ui::cssColour(theme::withOpacity(theme::kPrimary, 0.12))));
        // The ratio is passed so that the icon can be drawn for the density of the screen: at 2.0,
        // 26 logical pixels cover 52 physical ones.
        avatar->setPixmap(theme::iconPixmap(icon, 26, theme::kPrimary, devicePixelRatioF()));
        row->addWidget(avatar);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        // The label and the amount come from outside: however long, they keep to the card.
        QLabel* label = core::ui::cardText(type.libelle, theme::font(theme::kPoppins, 18, QFont::Bold),
                                           theme::kOnSurface, 0, this);
        label->setObjectName(QStringLiteral("typeLibelle"));
        texts->addWidget(label);
        QLabel* amount =
            core::ui::cardText(core::format::currencyAmount(core::format::Money::fromUnits(type.montant),
                                                            QStringLiteral("FCFA")),
                               theme::font(theme::kPoppins, 15), theme::kGrey700, 0, this);
        amount->setObjectName(QStringLiteral("typeMontant"));
        texts->addWidget(amount);
        auto* yearRow = new QHBoxLayout;
        yearRow->setSpacing(6);
        auto* calendar = new QLabel(this);
        calendar->setPixmap(
            theme::iconPixmap(QStringLiteral("calendar_today"), 16, theme::kGrey600, devicePixelRatioF()));
        yearRow->addWidget(calendar);
        auto* year = core::ui::plainLabel(QString::number(type.annee), theme::font(theme::kPoppins, 14),
                                          theme::kGrey600, this);
        year->setObjectName(QStringLiteral("typeAnnee"));
        yearRow->addWidget(year);
        yearRow->addStretch(1);
        texts->addLayout(yearRow);
        // The stretch gives the texts all the spare width and so keeps the two buttons at the
        // right edge.
        row->addLayout(texts, 1);
        // A click on the card tells its label; its details button does the same for the keyboard.
        auto* details = core::ui::roundIconButton(QStringLiteral("info_outline"), theme::kPrimary,
                                                  QStringLiteral("Détails"), this);
        details->setObjectName(QStringLiteral("detailsType"));
        // The buttons of a card are told apart from the other cards' by the type they act on.
        details->setAccessibleDescription(type.libelle);
        connect(details, &QToolButton::clicked, this, [this] { showDetails(); });
        row->addWidget(details);
        auto* remove = core::ui::roundIconButton(QStringLiteral("delete"), theme::kError,
                                                 QStringLiteral("Supprimer"), this);
        remove->setObjectName(QStringLiteral("deleteType"));
        remove->setAccessibleDescription(type.libelle);
        // The callback is moved into the connection, so the constructor must not use onDelete
        // after this line.
        connect(remove, &QToolButton::clicked, this, [onDelete = std::move(onDelete)] { onDelete(); });
        row->addWidget(remove);
    }

protected:
    // Qt sends the release to the widget that took the press, even when the pointer has left it,
    // so the test on rect() lets the user drag away to cancel. A left click on one of the card's
    // buttons is consumed by that button and does not arrive here.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            showDetails();
        core::ui::ElevatedCard::mouseReleaseEvent(event);
    }

private:
    void showDetails()
    {
        core::ui::showSnackbar(
            this, core::ui::plainSnackbar(QStringLiteral("Détails de \"") + m_libelle + QLatin1Char('"')));
    }

    // An own copy, because a new fetch clears m_types while the old cards still exist.
    QString m_libelle;
};

} // namespace

// Walks the table from top to bottom and returns the icon of the first keyword found anywhere in
// the label, so the order of the table decides, not the order of the words. "Cotisation mission"
// gets "travel_explore", because "mission" stands above "cotisation" in the table. A label without
// a keyword, an empty one included, gets "payments".
QString typeCotisationIcon(const QString& libelle)
{
    // Specific keywords have to stay above general ones: with "cotisation" at the top, a label
    // such as "Cotisation construction" would lose its building icon.
    static const QList<QPair<QString, QString>> kKeywords = {
        {QStringLiteral("dîme"), QStringLiteral("handshake")},
        {QStringLiteral("dime"), QStringLiteral("handshake")},
        {QStringLiteral("offrande"), QStringLiteral("volunteer_activism")},
        {QStringLiteral("offrandes"), QStringLiteral("volunteer_activism")},
        {QStringLiteral("semence"), QStringLiteral("eco")},
        {QStringLiteral("graines"), QStringLiteral("eco")},
        {QStringLiteral("mission"), QStringLiteral("travel_explore")},
        {QStringLiteral("missions"), QStringLiteral("travel_explore")},
        {QStringLiteral("projet"), QStringLiteral("lightbulb")},
        {QStringLiteral("projets"), QStringLiteral("lightbulb")},
        {QStringLiteral("construction"), QStringLiteral("apartment")},
        {QStringLiteral("bâtiment"), QStringLiteral("apartment")},
        {QStringLiteral("fonds"), QStringLiteral("account_balance_wallet")},
        {QStringLiteral("caisse"), QStringLiteral("account_balance_wallet")},
        {QStringLiteral("soutien"), QStringLiteral("favorite")},
        {QStringLiteral("membre"), QStringLiteral("group")},
        {QStringLiteral("cotisation"), QStringLiteral("group")},
    };
    // The keywords are in lower case, so the label is brought to lower case too. Accents survive
    // this, which is why "dîme" and "dime" each have an entry.
    const QString lower = libelle.toLower();
    for (const auto& [keyword, icon] : kKeywords) {
        if (lower.contains(keyword))
            return icon;
    }
    return QStringLiteral("payments");
}

// Builds the title bar, the year filter and the content view, then sets the starting state. The
// order at the end matters: fillYears() reads m_selectedYear, and render() reads m_load.
ListeTypesCotisationScreenYULMARODovuduz::ListeTypesCotisationScreenYULMARODovuduz(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ListeTypesCotisationScreenYULMARODovuduz"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("typesBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    // The id selector limits the rule to the bar; a bare rule would also reach the widgets inside
    // it.
    bar->setStyleSheet(QStringLiteral("#typesBar { background: %1; }").arg(theme::kPrimary.name()));
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(20, 10, 12, 10);
    barRow->addWidget(core::ui::plainLabel(QStringLiteral("Types de Cotisation "),
                                           theme::font(theme::kPoppins, 20, QFont::Medium), Qt::white, bar),
                      1);
    core::ui::IconTextLook addLook;
    addLook.background = theme::whiteAt(40);
    addLook.minimumHeight = 38;
    QPushButton* add =
        core::ui::iconTextButton(QStringLiteral("Ajouter Type"), QStringLiteral("add"), addLook, bar);
    add->setObjectName(QStringLiteral("addTypeButton"));
    connect(add, &QPushButton::clicked, this,
            &ListeTypesCotisationScreenYULMARODovuduz::_navigateToAddTypeCotisation);
    barRow->addWidget(add);
    column->addWidget(bar);

    auto* filter = new QWidget(this);
    // Kept as a member because resizeEvent() sets its width.
    m_filter = filter;
    filter->setObjectName(QStringLiteral("typesFilter"));
    auto* filterRow = new QHBoxLayout(filter);
    filterRow->setContentsMargins(16, 12, 16, 4);
    filterRow->setSpacing(10);
    auto* calendar = new QLabel(filter);
    calendar->setPixmap(
        theme::iconPixmap(QStringLiteral("calendar_today"), 22, theme::kPrimary, devicePixelRatioF()));
    filterRow->addWidget(calendar);
    QLabel* yearLabel = core::ui::plainLabel(
        QStringLiteral("Année:"), theme::font(theme::kPoppins, 16, QFont::Medium), theme::kOnSurface, filter);
    filterRow->addWidget(yearLabel);
    m_year = core::ui::dropDown(QStringLiteral("Année"), filter);
    yearLabel->setBuddy(m_year);
    m_year->setObjectName(QStringLiteral("yearFilter"));
    m_year->setPlaceholderText(QStringLiteral("Sélectionner"));
    m_year->setMinimumWidth(140);
    // activated fires only when the user picks an entry. fillYears() clears and refills the box in
    // code, and with currentIndexChanged that would call selectYear() again from within itself.
    // The year is read from the item before selectYear() removes the items.
    connect(m_year, &QComboBox::activated, this,
            [this](int index) { selectYear(m_year->itemData(index).toInt()); });
    filterRow->addWidget(m_year);
    auto* clear = core::ui::roundIconButton(QStringLiteral("clear"), theme::kGrey700,
                                            QStringLiteral("Effacer le filtre d'année"), filter);
    clear->setObjectName(QStringLiteral("clearYearButton"));
    // No value means no year filter; the drop-down then falls back to its placeholder.
    connect(clear, &QToolButton::clicked, this, [this] { selectYear(std::nullopt); });
    filterRow->addWidget(clear);
    auto* refresh = core::ui::roundIconButton(QStringLiteral("refresh"), theme::kPrimary,
                                              QStringLiteral("Actualiser la liste"), filter);
    refresh->setObjectName(QStringLiteral("refreshButton"));
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    connect(refresh, &QToolButton::clicked, this,
            &ListeTypesCotisationScreenYULMARODovuduz::_fetchTypesCotisation);
    filterRow->addWidget(refresh);
    filterRow->addStretch(1);
    column->addWidget(filter, 0, Qt::AlignHCenter);

    core::ui::LoadViewLook look;
    look.ringColor = theme::kPrimary;
    look.failureIconColor = theme::kError;
    look.failureFont = theme::font(theme::kPoppins, 16);
    look.failureStyle = core::ui::textColourStyle(theme::kError);
    look.failureMargins = QMargins(40, 0, 40, 0);
    look.retryButton = core::ui::retryIconButton({.background = theme::kPrimary, .minimumHeight = 40});
    m_view = new core::ui::LoadView(look, this);
    m_view->setObjectName(QStringLiteral("typesContent"));
    connect(m_view, &core::ui::LoadView::retryRequested, this,
            &ListeTypesCotisationScreenYULMARODovuduz::_fetchTypesCotisation);
    core::ui::IconTextLook emptyButtonLook;
    emptyButtonLook.background = theme::kPrimary;
    emptyButtonLook.minimumHeight = 40;
    QPushButton* emptyRefresh = core::ui::iconTextButton(QStringLiteral("Actualiser"),
                                                         QStringLiteral("refresh"), emptyButtonLook, this);
    emptyRefresh->setObjectName(QStringLiteral("emptyRefreshButton"));
    connect(emptyRefresh, &QPushButton::clicked, this,
            &ListeTypesCotisationScreenYULMARODovuduz::_fetchTypesCotisation);
    core::ui::EmptyStateLook emptyLook;
    emptyLook.icon = QStringLiteral("inbox");
    emptyLook.font = theme::font(theme::kPoppins, 16);
    emptyLook.textColor = theme::kGrey600;
    m_view->setEmpty(core::ui::emptyStateView(
        emptyLook, QStringLiteral("Aucun type de cotisation enregistré pour l'année sélectionnée."),
        emptyRefresh, this));
    auto* scroll = core::ui::transparentScrollArea(QStringLiteral("typesScroll"), this);
    // Created without a parent, because setWidget() below hands it to the scroll area, which owns
    // it from then on.
    m_cardsHost = new QWidget;
    auto* hostRow = new QHBoxLayout(m_cardsHost);
    hostRow->setContentsMargins(0, 8, 0, 16);
    auto* cardsColumn = new QWidget(m_cardsHost);
    m_cardsColumn = cardsColumn;
    // Installing the layout on the column makes that column its parentWidget(), which render()
    // uses as the parent of new cards.
    m_cards = new QVBoxLayout(cardsColumn);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(8);
    // This stretch must remain the last item. It holds the cards at the top when there are few,
    // and render() relies on it, both when it clears the layout down to one item and when it
    // inserts cards in front of it.
    m_cards->addStretch(1);
    hostRow->addWidget(cardsColumn, 0, Qt::AlignHCenter);
    scroll->setWidget(m_cardsHost);
    m_view->setContent(scroll);
    column->addWidget(m_view, 1);

    m_selectedYear = QDate::currentDate().year();
    fillYears();
    // The ticket is not kept: the call queued below either starts a newer load or, without a
    // church, cancels this one.
    m_load.start(); // the first frame shows the progress indicator
    render();
    // Queued, so the lookup runs from the event loop after the constructor has returned. If the
    // page is destroyed before that, Qt drops the call.
    QMetaObject::invokeMethod(this, &ListeTypesCotisationScreenYULMARODovuduz::_loadEgliseLocaleAndFetchTypes,
                              Qt::QueuedConnection);
}

void ListeTypesCotisationScreenYULMARODovuduz::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The filter bar and the cards: at most 800 wide in a window wider than 900, else 95 % of the
    // window; never wider than the page itself.
    const int windowWidth = window()->width();
    // In a page as wide as its window, a window of 1000 gives 800 and one of 800 gives 760. If the
    // page is only 600 wide inside a window of 1000, the band is 600.
    const int band = qMin(windowWidth > 900 ? 800 : int(windowWidth * 0.95), width());
    // Both widgets are centred in their layouts, and a centred item gets no more than its size
    // hint, so the width has to be fixed here.
    m_filter->setFixedWidth(band);
    m_cardsColumn->setFixedWidth(band);
}

// Offers five years, the latest first: with 2030 as the current year, 2032 down to 2028. The box
// is rebuilt from m_selectedYear each time, so set that member before calling this.
void ListeTypesCotisationScreenYULMARODovuduz::fillYears()
{
    const int current = QDate::currentDate().year();
    m_year->clear();
    for (int offset = 2; offset >= -2; --offset)
        m_year->addItem(QString::number(current + offset), current + offset);
    // Index -1 selects nothing and shows the placeholder. It is used when no year is chosen, and
    // findData() also returns it for a year outside the five on offer.
    m_year->setCurrentIndex(m_selectedYear ? m_year->findData(*m_selectedYear) : -1);
}

// Stores the year, brings the drop-down in line and loads again, even when the same year is chosen
// twice. Callers outside the page can use it too, since the box follows m_selectedYear.
void ListeTypesCotisationScreenYULMARODovuduz::selectYear(const std::optional<int>& year)
{
    m_selectedYear = year;
    fillYears();
    _fetchTypesCotisation();
}

// Reads the church name from the session and stores it for the fetches that follow. Later fetches
// use the stored name and do not ask the session again.
void ListeTypesCotisationScreenYULMARODovuduz::_loadEgliseLocaleAndFetchTypes()
{
    m_egliseLocale = core::SessionChurch::current().name();
    if (!m_egliseLocale) {
        // The constructor has already started a load. Unless it is cancelled before render(), the
        // progress indicator would stay and hide the message, because render() looks at m_load
        // first.
        m_load.cancel();
        m_message = QStringLiteral("Nom d'église locale non trouvé. Veuillez vous connecter.");
        render();
        return;
    }
    _fetchTypesCotisation();
}

// Starts a new load, forgets the last message and types, shows the progress indicator and asks for
// the list. The reply fills either m_types or m_message, and render() then picks the view.
void ListeTypesCotisationScreenYULMARODovuduz::_fetchTypesCotisation()
{
    // Each start makes earlier tickets out of date. If the user changes the year while a reply is
    // pending, that reply fails the finish() test below and cannot overwrite the newer year.
    const quint64 ticket = m_load.start();
    m_message.reset();
    m_types.clear();
    if (!m_egliseLocale) {
        // The load has to be ended on this path too, or render() would go on showing progress
        // instead of the message.
        m_load.finish(ticket);
        m_message = QStringLiteral("Nom d'église locale manquant pour récupérer les types de cotisation.");
        render();
        return;
    }
    render();
    cotisations::listTypesCotisation(
        *m_egliseLocale, m_selectedYear, this,
        [this, ticket](const core::Outcome<QList<TypeCotisation>>& outcome) {
            // A later load (another year) owns the page now.
            if (!m_load.finish(ticket))
                return;
            if (outcome) {
                m_types = outcome.value();
            } else {
                static const core::FailureTexts texts{
                    .general = QStringLiteral("Aucun type de cotisation trouvé."),
                    .messageForm = core::MessageForm::AnyValue,
                    .status = core::statusWordsWithBody(QStringLiteral("Erreur serveur: "),
                                                        QStringLiteral(". Réponse: ")),
                    .otherwise =
                        [](const core::Problem&) { return QStringLiteral("Erreur réseau ou inattendue."); },
                };
                const core::Problem& problem = outcome.problem();
                m_message = texts.text(problem);
                // An answer that says why (a status, a refusal) leaves the types shown before; a reply
                // that could not be had or read empties them.
                if (problem.kind != core::ProblemKind::Status && problem.kind != core::ProblemKind::Refused) {
                    // The sentence on the page stays general in this case, so the actual cause is
                    // written to the diagnostics.
                    core::diag(QStringLiteral("Erreur lors du chargement des types de cotisation: ") +
                               core::problemCause(problem));
                    m_types.clear();
                }
            }
            // One call serves both results: a message set above leads to the failure view,
            // otherwise the types decide between the empty view and the cards.
            render();
        });
}

// Asks the view what it is showing instead of asking m_load, because a deletion shows the progress
// indicator without starting a load. "loading" is therefore also the answer while a type is being
// deleted. Empty and list are told apart by m_types.
QString ListeTypesCotisationScreenYULMARODovuduz::shownView() const
{
    if (m_view->currentWidget() == m_view->loadingView())
        return QStringLiteral("loading");
    if (m_view->currentWidget() == m_view->failureView())
        return QStringLiteral("error");
    return m_types.isEmpty() ? QStringLiteral("empty") : QStringLiteral("list");
}

// The tests run in order of priority: a running load hides everything else, and a message hides
// the types. The cards are rebuilt only when there is at least one type to show, so old cards can
// remain in the hidden content view until then.
void ListeTypesCotisationScreenYULMARODovuduz::render()
{
    if (m_load.isLoading()) {
        m_view->showLoading();
        return;
    }
    if (m_message) {
        m_view->showFailure(*m_message);
        return;
    }
    if (m_types.isEmpty()) {
        m_view->showEmpty();
        return;
    }
    // Stops at one item, the trailing stretch: with three cards the count goes from 4 to 1.
    // takeAt() only detaches an item, so the card and its layout item are both deleted by hand,
    // the card first because it is reached through the item. The cards go at once, so render()
    // must not be called directly from a signal of a card.
    while (m_cards->count() > 1) {
        QLayoutItem* item = m_cards->takeAt(0);
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < m_types.size(); ++i) {
        // The id is copied for the callback, since an index or a reference into m_types would no
        // longer hold after the next fetch.
        const qint64 id = m_types.at(i).idTypeCotisation;
        // Inserting at i keeps the order of the reply and leaves the stretch behind the last card.
        m_cards->insertWidget(
            i, new TypeCotisationCard(
                   m_types.at(i), [this, id] { _supprimerTypeCotisation(id); }, m_cards->parentWidget()));
    }
    m_view->showContent();
}

// Asks for confirmation, sends the deletion and reports the result. After a success the list is
// fetched again once the user has closed the alert; after a failure the earlier view returns
// together with a snackbar.
void ListeTypesCotisationScreenYULMARODovuduz::_supprimerTypeCotisation(qint64 id)
{
    const core::ui::AlertSpec alert = core::ui::deleteConfirmation({
        .message = QStringLiteral("Êtes-vous sûr de vouloir supprimer ce type de cotisation ?"),
    });
    // The confirmation and the request can outlast the page. A QPointer turns null when the page
    // is destroyed, which a captured this would not do.
    QPointer<ListeTypesCotisationScreenYULMARODovuduz> self(this);
    core::ui::confirmThenRun(this, alert, [self, id](const core::ui::CloseConfirmation& close) {
        if (!self)
            return;
        // The list shows the progress indicator while the deletion runs.
        self->m_view->showLoading();
        cotisations::deleteTypeCotisation(
            id, self,
            core::ui::closeAndReport<Verdict>(
                close, {
                           .succeeded =
                               [self](const Verdict& verdict) {
                                   // The progress indicator was shown without touching m_load, so
                                   // render() brings the earlier cards back behind the alert. The
                                   // deleted type is still among them until the fetch below.
                                   self->render();
                                   core::ui::AlertSpec success;
                                   success.title = QStringLiteral("Suppression Réussie");
                                   success.titleFont = theme::font(theme::kPoppins, 20, QFont::DemiBold);
                                   // The server's own message is preferred; the fixed sentence is
                                   // used when the verdict carries none.
                                   success.message = verdict.message.value_or(
                                       QStringLiteral("Le type de cotisation a été supprimé avec succès."));
                                   success.messageFont = theme::font(theme::kPoppins, 14);
                                   core::ui::AlertAction ok;
                                   ok.label = QStringLiteral("OK");
                                   ok.result = true;
                                   ok.color = theme::kPrimary;
                                   ok.objectName = QStringLiteral("deletedOk");
                                   success.actions = {ok};
                                   success.barrierDismissible = false;
                                   // The result is ignored, so the list is fetched again however
                                   // the alert was closed. The page is tested once more because it
                                   // may have gone while the alert was open.
                                   core::ui::showAlert(self, success, [self](const std::optional<QVariant>&) {
                                       if (self)
                                           self->_fetchTypesCotisation();
                                   });
                               },
                           .failureText =
                               [](const core::Problem& problem) {
                                   static const core::FailureTexts texts{
                                       .general = QStringLiteral("Échec de la suppression."),
                                       .messageForm = core::MessageForm::TextOnly,
                                       .status = core::statusWords(
                                           QStringLiteral("Erreur serveur lors de la suppression: ")),
                                       .otherwise =
                                           [](const core::Problem&) {
                                               return QStringLiteral("Erreur réseau lors de la suppression.");
                                           },
                                   };
                                   // The cause goes to the diagnostics here, as the user only gets
                                   // the sentence returned below.
                                   core::diag(QStringLiteral(
                                                  "Erreur lors de la suppression du type de cotisation: ") +
                                              core::problemCause(problem));
                                   return texts.text(problem);
                               },
                           .sayFailure =
                               [self](const QString& text, const core::Problem&) {
                                   // A failed deletion has not changed m_types, so this replaces
                                   // the progress indicator with the same cards as before.
                                   self->render();
                                   core::ui::showSnackbar(self, core::ui::plainSnackbar(text));
                               },
                           .reload = [self] { self->_fetchTypesCotisation(); },
                       }));
    });
}

// Opens the entry form in an overlay dialog with a title and a close button. Whether the list is
// read again is decided when the dialog closes, from its result and from whether the form has
// reported a save.
void ListeTypesCotisationScreenYULMARODovuduz::_navigateToAddTypeCotisation()
{
    auto* frame = new QWidget;
    frame->setObjectName(QStringLiteral("typeEntryDialog"));
    frame->setAttribute(Qt::WA_StyledBackground);
    frame->setStyleSheet(QStringLiteral("#typeEntryDialog { background: white; border-radius: 16px; }"));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(16, 12, 16, 16);
    auto* header = new QHBoxLayout;
    header->addWidget(core::ui::plainLabel(QStringLiteral("Saisie Types Cotisation"),
                                           theme::font(theme::kPoppins, 20, QFont::DemiBold),
                                           theme::kOnSurface, frame),
                      1);
    auto* cross =
        core::ui::roundIconButton(QStringLiteral("close"), theme::kGrey700, QStringLiteral("Fermer"), frame);
    cross->setObjectName(QStringLiteral("closeTypeEntry"));
    header->addWidget(cross);
    column->addLayout(header);
    auto* form = new SaisieTypeCotisationScreenYULMARODovuduz(frame);
    column->addWidget(form, 1);
    const QWidget* window = this->window();
    // Takes 40 % of the window's width and half its height, but at least 420 by 480: a window of
    // 1200 by 900 gives 480 by 480, since half of 900 is only 450. The size is set once, on
    // opening, and does not follow the window afterwards.
    frame->setFixedSize(qMax(420, int(window->width() * 0.4)), qMax(480, int(window->height() * 0.5)));
    // A type saved in the dialog shows in the list once the dialog has closed.
    auto savedSome = std::make_shared<bool>(false);
    // The flag is held through a shared pointer because this function returns while the dialog is
    // still open, and the connection and both dialog callbacks need the same value.
    connect(form, &SaisieTypeCotisationScreenYULMARODovuduz::saved, frame,
            [savedSome] { *savedSome = true; });
    core::ui::DialogOptions options;
    // A click beside the dialog does not close it, so entries being typed are not lost that way.
    options.barrierDismissible = false;
    QPointer<ListeTypesCotisationScreenYULMARODovuduz> self(this);
    options.reloadAfterUncertainWrite = [self, savedSome] {
        // Once: a type saved in the dialog has the list read again already.
        if (self && !*savedSome)
            self->_fetchTypesCotisation();
    };
    core::ui::OverlayDialog* dialog = core::ui::OverlayDialog::show(
        this, frame, options, [self, savedSome](const std::optional<QVariant>& result) {
            // The type is checked first because toBool() also converts other types: a QVariant
            // holding the text "abc" would count as true.
            const bool closedWithTrue = result && result->typeId() == QMetaType::Bool && result->toBool();
            // The close button finishes with false, so the flag is what brings a saved type into
            // the list when the user leaves that way.
            if (self && (closedWithTrue || *savedSome))
                self->_fetchTypesCotisation();
        });
    // Connected last, because the dialog to finish exists only once show() has returned.
    connect(cross, &QToolButton::clicked, dialog, [dialog] { dialog->finish(false); });
}

} // namespace youth
