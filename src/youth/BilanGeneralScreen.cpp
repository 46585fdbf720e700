/*
 * Builds a dialog that shows three money totals for a year and an optional month, and loads them
 * again whenever a filter changes. The constructor lays out the widgets and starts the first load;
 * afterwards selectYear, selectMonth and the retry button all lead to _fetchBilanData. That method
 * leaves its result in the members, as an error message or as three amounts, and render alone
 * turns them into the loading, failure or figures view. Each load holds a ticket from m_load, so a
 * reply overtaken by a newer request is dropped.
 */
#include "youth/BilanGeneralScreen.h"

#include "core/session/ChurchName.h"

#include "youth/CotisationsApi.h"

#include "core/ui/ChoiceField.h"
#include "core/ui/Controls.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/LoadView.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/Theme.h"

#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace youth {

namespace theme = core::theme;
using core::format::Money;

namespace {

// Shown in the failure view when the session gives no church name; no request is sent in that
// case.
const QString kBilanNoChurch = QStringLiteral("Nom de l'église non disponible pour afficher le bilan.");

// Must stay the first entry of the month drop-down: index 0 is read as "no month".
const QString kBilanAllMonths = QStringLiteral("Tous les mois");

// The labels of one card that a caller may want to change later. The pointers are borrowed: the
// card widget is the parent and deletes them.
struct BilanCard {
    QLabel* icon;
    QLabel* title;
    QLabel* amount;
};

// Appends one card to `cards` and returns its labels. The amount stays blank until render fills
// it. `name` also gives the amount label its object name: "totalCotise" yields
// "totalCotiseAmount".
BilanCard bilanCard(QVBoxLayout* cards, QWidget* parent, const QColor& colour, const QString& icon,
                    const QString& title, const QString& name)
{
    auto* card = new core::ui::ElevatedCard(core::ui::CardLook{12, 6}, 0, parent);
    card->setObjectName(name);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    auto* iconLabel = new QLabel(card);
    iconLabel->setPixmap(theme::iconPixmap(icon, 28, colour, card->devicePixelRatioF()));
    head->addWidget(iconLabel);
    auto* titleLabel =
        core::ui::plainLabel(title, theme::font(theme::kPoppins, 18, QFont::DemiBold), colour, card);
    head->addWidget(titleLabel, 1);
    column->addLayout(head);
    auto* divider = new QFrame(card);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(core::ui::textColourStyle(theme::kDivider));
    column->addWidget(divider);
    auto* amount =
        core::ui::plainLabel(QString(), theme::font(theme::kPoppins, 28, QFont::Black), colour, card);
    amount->setObjectName(name + QStringLiteral("Amount"));
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    column->addWidget(amount);
    cards->addWidget(card);
    return {iconLabel, titleLabel, amount};
}

} // namespace

BilanGeneralScreen::BilanGeneralScreen(const core::SessionChurch& church, QWidget* parent)
    : QWidget(parent), m_church(church), m_selectedYear(QDate::currentDate().year())
{
    setObjectName(QStringLiteral("BilanGeneralScreen"));
    // Leaves the corners outside the rounded rectangle drawn by paintEvent see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    setMaximumSize(800, 700);
    // Two years on either side of the current one: opened in 2024, the list runs from 2022 to
    // 2026.
    for (int year = m_selectedYear - 2; year <= m_selectedYear + 2; ++year)
        m_years.append(year);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = core::ui::transparentScrollArea(QStringLiteral("bilanScroll"), this);
    // Created without a parent; the scroll area takes ownership in setWidget below.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 12, 24, 24);
    column->setSpacing(16);
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    auto* close = new QToolButton(content);
    close->setObjectName(QStringLiteral("closeBilan"));
    close->setText(QStringLiteral("×"));
    close->setToolTip(QStringLiteral("Fermer"));
    // A screen reader says what it does, not the sign drawn on it.
    close->setAccessibleName(QStringLiteral("Fermer"));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setFont(theme::font(theme::kPoppins, 30));
    // The dialog is looked up at the click, not stored, so the screen can also live outside an
    // OverlayDialog; the button then does nothing.
    connect(close, &QToolButton::clicked, this, [this] {
        if (auto* dialog = core::ui::OverlayDialog::of(this))
            dialog->finish();
    });
    closeRow->addWidget(close);
    column->addLayout(closeRow);
    auto* title =
        core::ui::plainLabel(QStringLiteral("Bilan Général"), theme::font(theme::kPoppins, 28, QFont::Bold),
                             theme::kPrimary, content);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);

    auto* filters = new core::ui::ElevatedCard(core::ui::CardLook{12, 6}, 0, content);
    auto* filterRow = new QHBoxLayout(filters);
    filterRow->setContentsMargins(16, 12, 16, 12);
    filterRow->setSpacing(16);
    // Puts a caption above a drop-down and adds the pair to the filter row. The equal stretch
    // gives both filters the same share of the width.
    const auto labelled = [filters, filterRow](const QString& label, QComboBox* combo) {
        auto* box = new QVBoxLayout;
        box->setSpacing(4);
        QLabel* caption =
            core::ui::plainLabel(label, theme::font(theme::kPoppins, 13), theme::kSecondaryText, filters);
        // A screen reader reads the drop-down by its label.
        caption->setBuddy(combo);
        box->addWidget(caption);
        box->addWidget(combo);
        filterRow->addLayout(box, 1);
    };
    m_year = core::ui::dropDown(QStringLiteral("Année"), filters);
    m_year->setObjectName(QStringLiteral("yearFilter"));
    // Each entry carries its year as item data; the handler below and findData in selectYear use
    // that number, so the shown text is never parsed.
    for (int year : m_years)
        m_year->addItem(QString::number(year), year);
    m_year->setCurrentIndex(m_year->findData(m_selectedYear));
    // `activated` fires for a user's choice only. With currentIndexChanged, the setCurrentIndex
    // call inside selectYear could start a second load.
    connect(m_year, &QComboBox::activated, this,
            [this](int index) { selectYear(m_year->itemData(index).toInt()); });
    labelled(QStringLiteral("Année"), m_year);
    m_month = core::ui::dropDown(QStringLiteral("Mois"), filters);
    m_month->setObjectName(QStringLiteral("monthFilter"));
    m_month->addItem(kBilanAllMonths);
    m_month->addItems(cotisations::frenchMonths());
    // Index 0 is the whole year and becomes no month; index 2, for example, passes on "Février".
    connect(m_month, &QComboBox::activated, this, [this](int index) {
        selectMonth(index <= 0 ? std::nullopt : std::optional<QString>(m_month->itemText(index)));
    });
    labelled(QStringLiteral("Mois"), m_month);
    column->addWidget(filters);

    core::ui::LoadViewLook look;
    look.ringColor = theme::kPrimary;
    look.failureIconColor = theme::kError;
    look.failureFont = theme::font(theme::kPoppins, 16, QFont::Bold);
    look.failureStyle = core::ui::textColourStyle(theme::kError);
    look.failureMargins = QMargins(24, 24, 24, 24);
    look.retryButton = core::ui::retryIconButton({.background = theme::kPrimary, .minimumHeight = 40});
    m_view = new core::ui::LoadView(look, content);
    m_view->setObjectName(QStringLiteral("bilanContent"));
    // A retry repeats the request for the year and month held in the members at that moment.
    connect(m_view, &core::ui::LoadView::retryRequested, this, &BilanGeneralScreen::_fetchBilanData);
    auto* figures = new QWidget(content);
    auto* cards = new QVBoxLayout(figures);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(12);
    m_cotisationsLabel = bilanCard(cards, figures, theme::kGreenDark, QStringLiteral("attach_money"),
                                   QStringLiteral("Total Cotisé"), QStringLiteral("totalCotise"))
                             .amount;
    m_depensesLabel = bilanCard(cards, figures, theme::kRed, QStringLiteral("money_off"),
                                QStringLiteral("Total Dépenses"), QStringLiteral("totalDepenses"))
                          .amount;
    // All three labels of this card are kept, because render recolours them with the sign of the
    // balance; the two cards above keep a fixed colour.
    const BilanCard solde =
        bilanCard(cards, figures, theme::kPrimary, QStringLiteral("account_balance_wallet"),
                  QStringLiteral("Solde Restant"), QStringLiteral("soldeRestant"));
    m_soldeLabel = solde.amount;
    m_soldeTitle = solde.title;
    m_soldeIcon = solde.icon;
    m_view->setContent(figures);
    // A blank widget is enough, since render asks only for the loading, failure and content views.
    m_view->setEmpty(new QWidget(content));
    column->addWidget(m_view, 1);
    scroll->setWidget(content);
    outer->addWidget(scroll);

    // Must stay last: it calls render at once, which needs m_view and the amount labels to exist.
    _fetchBilanData();
}

QSize BilanGeneralScreen::sizeHint() const
{
    // Its whole frame, 800 x 700; the dialog shrinks it to fit a smaller window, and the figures scroll.
    return QSize(800, 700);
}

// Paints the dialog's background as a rounded rectangle of radius 20; the child widgets are drawn
// on top of it.
void BilanGeneralScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), 20, 20);
    painter.fillPath(card, theme::kGrey50);
}

// Serves the drop-down and direct callers alike, so it also moves the drop-down to the year; after
// a user's choice that changes nothing. A year outside m_years makes findData return -1, which
// leaves the drop-down without a selection while the request still uses that year.
void BilanGeneralScreen::selectYear(int year)
{
    m_selectedYear = year;
    m_year->setCurrentIndex(m_year->findData(year));
    _fetchBilanData();
}

// The month is matched by its text, so it has to be spelled as in cotisations::frenchMonths. No
// month selects index 0.
void BilanGeneralScreen::selectMonth(const std::optional<QString>& month)
{
    m_selectedMonth = month;
    m_month->setCurrentIndex(month ? m_month->findText(*month) : 0);
    _fetchBilanData();
}

// The ticket is taken before the church is checked, so even a load that ends at once makes earlier
// requests stale, and a late reply cannot replace the error message.
void BilanGeneralScreen::_fetchBilanData()
{
    const quint64 ticket = m_load.start();
    const std::optional<QString> church = m_church.name();
    if (!church) {
        // Asked for no church, the backend would only refuse: the balance says why instead.
        m_load.finish(ticket);
        // m_load was finished first because render shows the loading view for as long as a load is
        // running.
        m_errorMessage = kBilanNoChurch;
        render();
        return;
    }
    // An old message has to go before the reply comes, since render tests it ahead of the figures
    // and would hide a successful result behind it.
    m_errorMessage.reset();
    render();
    cotisations::bilanParPeriode(*church, m_selectedYear, m_selectedMonth, this,
                                 [this, ticket](const core::Outcome<cotisations::Bilan>& outcome) {
                                     // The figures of the latest year and month are the ones shown.
                                     if (!m_load.finish(ticket))
                                         return;
                                     // A failure leaves the previous amounts in the members, but
                                     // they are not shown: render stops at the error message.
                                     if (outcome) {
                                         m_totalCotisations = outcome.value().totalCotisations;
                                         m_totalDepenses = outcome.value().totalDepenses;
                                         m_soldeRestant = outcome.value().soldeRestant;
                                     } else {
                                         m_errorMessage = cotisations::failureMessage(outcome.problem());
                                     }
                                     render();
                                 });
}

// Read from the widget currently on display, not from the members, so it tells what render really
// chose. Whatever is neither the loading nor the failure view counts as figures.
QString BilanGeneralScreen::shownView() const
{
    if (m_view->currentWidget() == m_view->loadingView())
        return QStringLiteral("loading");
    if (m_view->currentWidget() == m_view->failureView())
        return QStringLiteral("error");
    return QStringLiteral("figures");
}

// The order of the tests is the rule: a running load hides an earlier result, and an error hides
// the amounts, which may belong to another period.
void BilanGeneralScreen::render()
{
    if (m_load.isLoading()) {
        m_view->showLoading();
        return;
    }
    if (m_errorMessage) {
        m_view->showFailure(*m_errorMessage);
        return;
    }
    const QString symbol = QStringLiteral("F CFA");
    m_cotisationsLabel->setText(core::format::currencyAmountWithCents(m_totalCotisations, symbol));
    m_depensesLabel->setText(core::format::currencyAmountWithCents(m_totalDepenses, symbol));
    m_soldeLabel->setText(core::format::currencyAmountWithCents(m_soldeRestant, symbol));
    // Strictly below zero: a balance of -1 hundredth takes the error colour, while exactly 0 keeps
    // the normal one.
    m_soldeColour = m_soldeRestant.hundredths() < 0 ? theme::kError : theme::kPrimary;
    const QString sheet = QStringLiteral("color: %1; background: transparent;").arg(m_soldeColour.name());
    m_soldeLabel->setStyleSheet(sheet);
    m_soldeTitle->setStyleSheet(sheet);
    // A style sheet cannot tint a pixmap, so the icon is drawn again in the new colour.
    m_soldeIcon->setPixmap(
        theme::iconPixmap(QStringLiteral("account_balance_wallet"), 28, m_soldeColour, devicePixelRatioF()));
    m_view->showContent();
}

} // namespace youth
