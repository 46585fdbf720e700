/*
 * Shows a church's balance over a period: five figures on cards and the net that results from
 * them. The period, the church name, the totals, the net, the error and the pending flag are
 * members, and render() redraws the page from them. Changing the period leads to
 * _fetchCombinedBilanData, which sends four requests and combines them when the last one is in. A
 * generation counter, raised at each fetch, makes late replies to an earlier period harmless. A
 * failed request marks its own figures unavailable and empties the net, whereas a reply of the
 * wrong shape replaces the cards with an error.
 */
#include "finances/BilanGeneralTabbedScreen.h"

#include "finances/BilanApi.h"
#include "finances/DepenseKit.h"

#include "core/AppContext.h"
#include "core/backend/ReplyReader.h"
#include "core/format/DateText.h"
#include "core/session/ChurchName.h"
#include "core/session/SessionStore.h"
#include "core/ui/Controls.h"
#include "core/ui/LoadView.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/PickerField.h"
#include "core/ui/Theme.h"
#include "core/ui/Timing.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <array>
#include <memory>

namespace finances {

namespace theme = core::theme;
using BilanFigure = BilanGeneralTabbedScreen::Figure;

namespace {

// The order is a contract with _fetchCombinedBilanData: the index of an action here is also the
// row of its figures there, and index 0 is the one action that fills two figures.
const std::array<QString, 4> kBilanActions{QStringLiteral("total_dimes_offrandes"),
                                           QStringLiteral("total_collectes_speciales"),
                                           QStringLiteral("total_dons"), QStringLiteral("total_depenses")};

QString bilanAmountText(core::format::Money amount)
{
    return core::format::currencyAmount(amount, QStringLiteral("F"));
}

} // namespace

// The five cards in centred rows that wrap when the width runs out.
class BilanCardRow : public QWidget {
public:
    explicit BilanCardRow(QWidget* parent) : QWidget(parent) {}
    // Takes ownership of the cards and deletes the previous ones, so a card already in the row
    // must not be passed in again. The explicit show() is needed because a widget given a new
    // parent stays hidden until shown.
    void setCards(const QList<QWidget*>& cards)
    {
        qDeleteAll(m_cards);
        m_cards = cards;
        for (QWidget* card : cards) {
            card->setParent(this);
            card->show();
        }
        place();
    }
    const QList<QWidget*>& cards() const { return m_cards; }
    bool hasHeightForWidth() const override { return true; }
    // A row of n cards needs n × 200 + (n − 1) × 16 pixels, so adding one gap to the width lets a
    // plain division by 216 count them. At 900 wide, 916 / 216 gives 4 per row; five cards then
    // need (5 + 3) / 4 = 2 rows, or 2 × 156 = 312 pixels at the base card height. The max of 1
    // keeps the divisor above zero on a very narrow widget. The result includes a gap under the
    // last row.
    int heightForWidth(int width) const override
    {
        const int perRow = std::max(1, (width + kGap) / (kCardWidth + kGap));
        const int rows = (int(m_cards.size()) + perRow - 1) / perRow;
        return rows * (cardHeight() + kGap);
    }
    QSize sizeHint() const override { return {width(), heightForWidth(std::max(width(), kCardWidth))}; }

protected:
    // There is no layout, so the cards are positioned by hand at each resize. place() also sets
    // the minimum height, which depends on the width and the cards but not on the current height,
    // so the resizing it may cause settles.
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    static constexpr int kCardWidth = 200;
    static constexpr int kCardHeight = 140;
    static constexpr int kGap = 16;
    // Every card as high as the tallest needs at the cards' width: a card that says why its figure
    // is unavailable grows rather than cutting that reason.
    int cardHeight() const
    {
        // Starts from the base height, which is therefore a floor. A card with a wrapped reason
        // has a height that depends on its width, so it is asked for the height at 200 pixels; its
        // size hint could assume another width.
        int height = kCardHeight;
        for (const QWidget* card : m_cards)
            height = std::max(height, card->hasHeightForWidth() ? card->heightForWidth(kCardWidth)
                                                                : card->sizeHint().height());
        return height;
    }
    // Uses the same count per row as heightForWidth; the two must agree, or the height reserved
    // would not match the rows drawn.
    void place()
    {
        const int cardHigh = cardHeight();
        const int perRow = std::max(1, (width() + kGap) / (kCardWidth + kGap));
        for (int i = 0; i < m_cards.size(); ++i) {
            const int row = i / perRow;
            // The last row may hold fewer cards and is centred on its own. At 900 wide with five
            // cards, the first row holds 4, takes 848 pixels and starts at 26; the second holds 1
            // and starts at 350.
            const int inRow = std::min(perRow, int(m_cards.size()) - row * perRow);
            const int left = (width() - (inRow * kCardWidth + (inRow - 1) * kGap)) / 2;
            m_cards[i]->setGeometry(left + (i % perRow) * (kCardWidth + kGap), row * (cardHigh + kGap),
                                    kCardWidth, cardHigh);
        }
        // The scroll area resizes this widget to its viewport but respects its minimum height.
        // Without this line, rows below the viewport would be cut off instead of becoming
        // scrollable.
        setMinimumHeight(heightForWidth(std::max(width(), kCardWidth)));
    }
    QList<QWidget*> m_cards;
};

namespace {

// Returns a card without a parent; setCards gives it one and later deletes it.
QWidget* bilanCompactCard(const BilanFigure& figure, const QColor& colour, const QString& icon,
                          const QString& label)
{
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("bilanCard"));
    // Keeps the full label on the card, since the visible text may be shortened with an ellipsis
    // below.
    card->setProperty("label", label);
    card->setStyleSheet(
        QStringLiteral("#bilanCard { background: white; border-radius: 14px; border: 1px solid %1; }")
            .arg(colour.name()));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(14, 14, 14, 14);
    auto* glyph = new QLabel(card);
    glyph->setPixmap(theme::iconPixmap(icon, 30, colour, card->devicePixelRatioF()));
    column->addWidget(glyph, 0, Qt::AlignHCenter);
    auto* name = core::ui::plainLabel(QString(), theme::font(theme::kPoppins, 14, QFont::Medium),
                                      theme::kSecondaryText, card);
    // A card is 200 wide with margins of 14 on both sides, which leaves 172, so a text limited to
    // 170 fits on one line.
    name->setText(QFontMetrics(name->font()).elidedText(label, Qt::ElideRight, 170));
    name->setAlignment(Qt::AlignCenter);
    column->addWidget(name);
    // A figure that could not be obtained shows a word instead of its amount, so that it cannot be
    // taken for a real zero.
    auto* amount = core::ui::plainLabel(
        figure.unavailable ? QStringLiteral("Indisponible") : bilanAmountText(figure.amount),
        theme::font(theme::kPoppins, 17, QFont::Bold), figure.unavailable ? theme::kGrey700 : colour, card);
    amount->setObjectName(QStringLiteral("cardAmount"));
    amount->setAlignment(Qt::AlignCenter);
    column->addWidget(amount);
    // Only an unavailable figure gets this extra label. Its wrapped lines can make the card
    // taller, and BilanCardRow::cardHeight then applies that height to all the cards.
    if (figure.unavailable) {
        auto* why =
            core::ui::plainLabel(*figure.unavailable, theme::font(theme::kPoppins, 11), theme::kRed800, card);
        why->setObjectName(QStringLiteral("cardReason"));
        why->setAlignment(Qt::AlignCenter);
        why->setWordWrap(true);
        column->addWidget(why);
    }
    return card;
}

} // namespace

BilanGeneralTabbedScreen::BilanGeneralTabbedScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BilanGeneralTabbedScreen"));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("bilanBar"));
    bar->setFixedHeight(56);
    bar->setStyleSheet(QStringLiteral("#bilanBar { background: %1; }").arg(theme::kBlue800.name()));
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 0, 16, 0);
    barRow->addWidget(core::ui::plainLabel(QStringLiteral("Bilan Général"),
                                           theme::font(theme::kPoppins, 20, QFont::Bold), Qt::white, bar));
    column->addWidget(bar);

    auto* filter = new QFrame(this);
    filter->setObjectName(QStringLiteral("bilanFilter"));
    filter->setStyleSheet(QStringLiteral("#bilanFilter { background: white; border-radius: 14px; }"));
    auto* filterColumn = new QVBoxLayout(filter);
    filterColumn->setContentsMargins(16, 12, 16, 12);
    filterColumn->addWidget(core::ui::plainLabel(QStringLiteral("Filtrer le Bilan"),
                                                 theme::font(theme::kPoppins, 16, QFont::Bold),
                                                 theme::kBlue800, filter));
    auto* fields = new QHBoxLayout;
    // This helper captures by reference because it is used only inside the constructor. The
    // lambdas it hands to the date field live longer, so they capture `this` and a copy of
    // isStart.
    const auto dateField = [&](const QString& label, const QString& name, bool isStart) {
        auto* field =
            new core::ui::OutlinedField(label, QString(), QStringLiteral("calendar_today"), {}, filter);
        field->setObjectName(name);
        // The options read m_startDate or m_endDate when they are asked for, so the calendar opens
        // on the bound now in force, or on today when that bound is empty.
        auto* date = new core::ui::DateField(field->edit(), field, [this, isStart] {
            core::ui::DatePickerOptions options;
            const std::optional<QDateTime>& current = isStart ? m_startDate : m_endDate;
            options.initialDate = current ? current->date() : QDate::currentDate();
            options.firstDate = QDate(2000, 1, 1);
            options.lastDate = QDate(2101, 1, 1);
            options.primary = theme::kBlue800;
            return options;
        });
        connect(date, &core::ui::DateField::picked, this,
                [this, isStart](const QDate& day) { pickDate(isStart, day); });
        fields->addWidget(field, 1);
        return field;
    };
    m_startField = dateField(QStringLiteral("Date Début"), QStringLiteral("dateDebutField"), true);
    m_endField = dateField(QStringLiteral("Date Fin"), QStringLiteral("dateFinField"), false);
    core::ui::IconTextLook clearLook;
    clearLook.background = theme::kRed;
    clearLook.minimumHeight = 44;
    m_clear = core::ui::iconTextButton(QStringLiteral("Effacer"), QStringLiteral("close"), clearLook, filter);
    m_clear->setObjectName(QStringLiteral("effacerButton"));
    connect(m_clear, &QPushButton::clicked, this, &BilanGeneralTabbedScreen::_clearDateFilters);
    fields->addWidget(m_clear, 0, Qt::AlignVCenter);
    filterColumn->addLayout(fields);
    auto* filterHolder = new QHBoxLayout;
    filterHolder->setContentsMargins(16, 16, 16, 8);
    filterHolder->addWidget(filter);
    column->addLayout(filterHolder);

    m_soldeCard = new QFrame(this);
    m_soldeCard->setObjectName(QStringLiteral("soldeCard"));
    auto* soldeColumn = new QVBoxLayout(m_soldeCard);
    soldeColumn->setContentsMargins(16, 14, 16, 14);
    auto* soldeTitle = core::ui::plainLabel(
        QStringLiteral("Solde Net"), theme::font(theme::kPoppins, 16, QFont::Medium), Qt::white, m_soldeCard);
    soldeTitle->setAlignment(Qt::AlignCenter);
    soldeColumn->addWidget(soldeTitle);
    m_soldeAmount = core::ui::plainLabel(QString(), theme::font(theme::kPoppins, 28, QFont::Bold), Qt::white,
                                         m_soldeCard);
    m_soldeAmount->setObjectName(QStringLiteral("soldeAmount"));
    m_soldeAmount->setAlignment(Qt::AlignCenter);
    soldeColumn->addWidget(m_soldeAmount);
    m_soldeText = core::ui::plainLabel(QString(), theme::font(theme::kPoppins, 13), Qt::white, m_soldeCard);
    m_soldeText->setObjectName(QStringLiteral("soldeText"));
    m_soldeText->setAlignment(Qt::AlignCenter);
    m_soldeText->setWordWrap(true);
    soldeColumn->addWidget(m_soldeText);
    auto* soldeHolder = new QHBoxLayout;
    soldeHolder->setContentsMargins(16, 8, 16, 8);
    soldeHolder->addWidget(m_soldeCard);
    column->addLayout(soldeHolder);

    core::ui::LoadViewLook look = core::ui::plainFailureLook(
        QStringLiteral("error"), 48, theme::kRed800, theme::font(theme::kPoppins, 15), theme::kRed800);
    look.ringColor = theme::kBlue800;
    look.retryButton = core::ui::retryIconButton({.background = theme::kBlue800, .minimumHeight = 44});
    m_content = new core::ui::LoadView(look, this);
    m_content->loadingView()->setObjectName(QStringLiteral("loadingView"));
    // A retry sends the requests again for the period as it stands; it does not recompute the
    // default month.
    connect(m_content, &core::ui::LoadView::retryRequested, this,
            &BilanGeneralTabbedScreen::_fetchCombinedBilanData);
    auto* scroll = new QScrollArea(m_content);
    scroll->setAccessibleName(QStringLiteral("Bilan général"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(core::ui::transparentScrollAreaStyle());
    m_cards = new BilanCardRow(scroll);
    m_cards->setObjectName(QStringLiteral("bilanCards"));
    scroll->setWidget(m_cards);
    m_content->setContent(scroll);
    column->addWidget(m_content, 1);

    // Draws a first state from the members before any reply exists. The load itself waits for the
    // event loop, so the constructor sends no request.
    render();
    QTimer::singleShot(0, this, &BilanGeneralTabbedScreen::_loadInitialData);
}

// Writes the whole page from the members, so code that changes one of them calls this afterwards.
// It sends nothing and does not alter the period.
void BilanGeneralTabbedScreen::render()
{
    m_startField->setText(m_startDate ? core::format::frenchDate(m_startDate->date()) : QString());
    m_endField->setText(m_endDate ? core::format::frenchDate(m_endDate->date()) : QString());
    // The clear button has a purpose only while at least one bound is set.
    m_clear->setVisible(m_startDate || m_endDate);
    // The sign is read from the integer count of hundredths. An empty net is kept apart from both
    // signs: it gets grey, a dash and its own sentence, since a missing total makes the net
    // unknown and not zero.
    const bool negative = m_soldeNet && m_soldeNet->hundredths() < 0;
    const QColor colour = !m_soldeNet ? theme::kGrey700 : negative ? theme::kRed800 : theme::kGreen800;
    m_soldeCard->setStyleSheet(
        QStringLiteral("#soldeCard { background: %1; border-radius: 16px; }").arg(colour.name()));
    m_soldeAmount->setText(m_soldeNet ? bilanAmountText(*m_soldeNet) : QStringLiteral("—"));
    m_soldeText->setText(
        !m_soldeNet ? QStringLiteral("Solde net indisponible : un des totaux n'a pas pu être obtenu.")
        : negative  ? QStringLiteral("Votre solde net est négatif.")
                    : QStringLiteral("Votre solde net est positif."));
    // The order of the tests sets the priority. A running load hides whatever error or totals are
    // still held, and an error hides the totals.
    if (m_pending) {
        m_content->showLoading();
    } else if (!m_error.isEmpty() || !m_nomEglise || !m_totals) {
        m_content->showFailure(m_error.isEmpty() ? QStringLiteral("Nom d'église non trouvé.") : m_error);
    } else {
        const CombinedTotals& t = *m_totals;
        // Five new cards are built each time this branch runs, and setCards deletes the old ones,
        // so a pointer to a card must not be kept across a render.
        m_cards->setCards(
            {bilanCompactCard(t.totalDimes, theme::kBlue800, QStringLiteral("attach_money"),
                              QStringLiteral("Dîmes")),
             bilanCompactCard(t.totalOffrandes, theme::kPurpleDark, QStringLiteral("account_balance_wallet"),
                              QStringLiteral("Offrandes")),
             bilanCompactCard(t.totalCollectesSpeciales, theme::kOrange800, QStringLiteral("star"),
                              QStringLiteral("Collectes Spéciales")),
             bilanCompactCard(t.totalDons, theme::kCyan800, QStringLiteral("card_giftcard"),
                              QStringLiteral("Dons")),
             bilanCompactCard(t.totalDepenses, theme::kRed800, QStringLiteral("money_off"),
                              QStringLiteral("Dépenses"))});
        m_content->showContent();
    }
}

// m_started is set by _loadInitialData. Until then a show event loads nothing, because the load
// queued by the constructor is still to come and would otherwise be sent twice.
void BilanGeneralTabbedScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Opening the page again (not the window coming back): the period the page opened on runs to
    // this moment, one the user chose stays.
    if (event->spontaneous() || !m_started)
        return;
    // A page opened on the 3rd and shown again on the 5th moves its default end to the 5th. A
    // period that was picked, set or cleared is fetched again unchanged.
    if (m_defaultPeriod)
        _loadInitialData();
    else
        _fetchCombinedBilanData();
}

void BilanGeneralTabbedScreen::_loadInitialData()
{
    // Set before the church check, so that a later show is let through even when this attempt
    // finds no name.
    m_started = true;
    m_nomEglise = core::SessionChurch::current().name();
    if (!m_nomEglise) {
        render();
        return;
    }
    const QDate today = QDate::currentDate();
    // The default period runs from the first of the current month at midnight to now: on the 17th,
    // from the 1st to the 17th. The fetch sends only the date parts.
    m_startDate = QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0));
    m_endDate = QDateTime::currentDateTime();
    m_defaultPeriod = true;
    _fetchCombinedBilanData();
}

// Both bounds are taken as given and either may be empty. Unlike pickDate, this does not bring
// them into order, so the caller passes a start no later than the end. Clearing m_defaultPeriod
// keeps showEvent from replacing them.
void BilanGeneralTabbedScreen::setPeriod(const std::optional<QDateTime>& start,
                                         const std::optional<QDateTime>& end)
{
    m_startDate = start;
    m_endDate = end;
    m_defaultPeriod = false;
    _fetchCombinedBilanData();
}

void BilanGeneralTabbedScreen::_fetchCombinedBilanData()
{
    // Raised before anything else, even when the church is missing, so replies still on their way
    // from an earlier fetch no longer match and are ignored.
    const quint64 generation = ++m_generation;
    m_error.clear();
    if (!m_nomEglise) {
        m_pending = false;
        m_totals.reset();
        m_error = QStringLiteral("Exception: Nom d'église manquant.");
        render();
        return;
    }
    // Rendered before the requests go out, so the loading view and the new dates appear at once.
    m_pending = true;
    render();
    // The four calls go out together; the load waits for all four, and then combines them.
    auto calls = std::make_shared<std::array<std::optional<core::Outcome<bilan::BilanTotal>>, 4>>();
    const int timeoutMs = core::ui::interval(core::ui::Interval::BalanceTimeout);
    QPointer<BilanGeneralTabbedScreen> self(this);
    // Runs after every reply and returns early while a slot is empty, so the work below is done
    // once, whichever reply comes last. The pointer test comes first because the generation is
    // read through it.
    const auto combine = [self, generation, calls] {
        if (!self || generation != self->m_generation)
            return;
        for (const auto& call : *calls) {
            if (!call)
                return;
        }
        CombinedTotals totals;
        // Row i lists the figures that action i fills, with a null where there is no second one.
        // The pointers lead into the local `totals`, which is copied to m_totals only after the
        // loop has filled it.
        BilanFigure* figures[4][2] = {{&totals.totalDimes, &totals.totalOffrandes},
                                      {&totals.totalCollectesSpeciales, nullptr},
                                      {&totals.totalDons, nullptr},
                                      {&totals.totalDepenses, nullptr}};
        QString fault;
        // Stops at the first wrong-shaped reply, since one is enough to discard the whole balance.
        for (int i = 0; i < 4 && fault.isEmpty(); ++i) {
            const core::Outcome<bilan::BilanTotal>& call = *(*calls)[i];
            const auto unavailable = [&](const QString& why) {
                for (BilanFigure* figure : figures[i])
                    if (figure)
                        figure->unavailable = QStringLiteral("Indisponible : ") + why;
            };
            if (!call) {
                const core::Problem& problem = call.problem();
                // A reply of the wrong shape fails the whole balance; any other failure leaves its
                // figures unavailable, and says why.
                if (problem.kind == core::ProblemKind::Shape)
                    fault = problem.description;
                else
                    unavailable(core::briefFailureWords(problem, QStringLiteral("refusé par le serveur")));
                // A failed call has no value, so the amount reading below has to be skipped.
                continue;
            }
            // The first action returns two separate amounts; the other three return theirs in
            // totalMontant.
            if (i == 0) {
                totals.totalDimes.amount = call.value().totalDimes;
                totals.totalOffrandes.amount = call.value().totalOffrandes;
            } else {
                figures[i][0]->amount = call.value().totalMontant;
            }
        }
        self->m_pending = false;
        // The reader's description is wrapped into a full sentence, for example "Réponse invalide
        // du serveur : « data » manque à la réponse."
        if (!fault.isEmpty()) {
            self->m_totals.reset();
            self->m_error = QStringLiteral("Réponse invalide du serveur : ") + fault + QLatin1Char('.');
            self->render();
            return;
        }
        self->m_totals = totals;
        // Starts at zero and becomes empty at the first unavailable income; the `else if` then
        // keeps later amounts from reviving it. With incomes of 100, 50, 30 and 20 and expenses of
        // 80, the net is 120. If the 20 is unavailable there is no net at all, because a partial
        // sum would mislead.
        std::optional<core::format::Money> net = core::format::Money();
        for (const BilanFigure* income : {&totals.totalDimes, &totals.totalOffrandes,
                                          &totals.totalCollectesSpeciales, &totals.totalDons}) {
            if (income->unavailable)
                net.reset();
            else if (net)
                *net += income->amount;
        }
        // Expenses follow the same rule as the incomes but are added negated.
        if (totals.totalDepenses.unavailable)
            net.reset();
        else if (net)
            *net += -totals.totalDepenses.amount;
        self->m_soldeNet = net;
        self->render();
    };
    // The four requests differ only in their action. The optional bounds are reduced from
    // date-times to dates, and an empty one stays empty, so its key is left out of the body.
    for (int i = 0; i < 4; ++i) {
        bilan::bilanTotal(kBilanActions[i], *m_nomEglise,
                          m_startDate ? std::optional<QDate>(m_startDate->date()) : std::nullopt,
                          m_endDate ? std::optional<QDate>(m_endDate->date()) : std::nullopt, timeoutMs, this,
                          [calls, i, combine](const core::Outcome<bilan::BilanTotal>& outcome) {
                              (*calls)[i] = outcome;
                              combine();
                          });
    }
}

// Keeps the start from falling after the end by moving the other bound to the picked day. With a
// period from the 1st to the 17th, picking the 20th as start makes both bounds the 20th. An empty
// bound is left empty, which keeps that side of the period open.
void BilanGeneralTabbedScreen::pickDate(bool isStart, const QDate& day)
{
    const QDateTime chosen(day, QTime(0, 0));
    m_defaultPeriod = false;
    if (isStart) {
        m_startDate = chosen;
        if (m_endDate && chosen > *m_endDate)
            m_endDate = chosen;
    } else {
        m_endDate = chosen;
        if (m_startDate && chosen < *m_startDate)
            m_startDate = chosen;
    }
    _fetchCombinedBilanData();
}

// With both bounds empty the requests carry no dates. m_defaultPeriod is cleared too, so showing
// the page again keeps the filter empty instead of bringing back the current month.
void BilanGeneralTabbedScreen::_clearDateFilters()
{
    m_startDate.reset();
    m_endDate.reset();
    m_defaultPeriod = false;
    _fetchCombinedBilanData();
}

} // namespace finances
