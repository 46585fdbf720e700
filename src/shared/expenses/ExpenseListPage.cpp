/*
 * Lists the session church's expenses between two optional dates with their total, and lets the
 * user add, delete and print them. Start-up, a date picker closing, refresh, retry, a stored
 * expense and a deletion lead to _fetchDepenses, which empties the page, takes a new ticket from
 * m_load and requests the list; a reply with an outdated ticket is dropped. The fetch leaves its
 * result in m_depenses, m_total, m_message and m_isLoading, and render() turns these into the view
 * shown. Cards are reused for different rows: bind() gives them an expense, and their heights are
 * computed apart from the painting with the same measures.
 */
#include "shared/expenses/ExpenseListPage.h"

#include "shared/expenses/ExpenseEntryPage.h"

#include "shared/PageKit.h"
#include "shared/expenses/ExpenseApi.h"
#include "shared/expenses/ExpenseReport.h"

#include "core/AppContext.h"
#include "core/backend/Diagnostics.h"
#include "core/backend/FailureEntries.h"
#include "core/backend/ReplyReader.h"
#include "core/format/DateText.h"
#include "core/format/PlainText.h"
#include "core/platform/PrintNotice.h"
#include "core/session/ChurchName.h"
#include "core/ui/AlertCard.h"
#include "core/ui/ConfirmAction.h"
#include "core/ui/Controls.h"
#include "core/ui/LeadWrapLayout.h"
#include "core/ui/LoadView.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/PickerField.h"
#include "core/ui/RecyclingList.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"
#include "core/ui/WrappingText.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVariantAnimation>

namespace shared {

namespace theme = core::theme;

namespace {

// The width above which the list is laid out wide.
constexpr int kWideAbove = 600;

// Used by the height calculation, the text width and the painting alike, so a change here keeps
// the three in agreement.
constexpr int kDepenseCardPadding = 16;
constexpr int kDepenseCardGap = 12;
const QString kDepenseDeleteTip = QStringLiteral("Supprimer la dépense");

// Made once: the cards are measured and painted thousands of times.
const QFont& depenseAmountFont()
{
    // A static inside the function is made at the first call, when the application is running; a
    // constant at namespace level would build the font before main.
    static const QFont font = theme::font(theme::kPoppins, 20, QFont::Bold);
    return font;
}

const QFont& depenseRowFont()
{
    static const QFont font = theme::font(theme::kPoppins, 14);
    return font;
}

// The information rows of a card: icon, bold label, value.
QList<std::tuple<QString, QString, QString>> depenseRows(const Depense& d)
{
    // The height, the painting, the accessible description and the delete confirmation all take
    // their rows from here, so a row added here appears in each of them. Date and type are present
    // even when their value is empty; the comment needs a text.
    QList<std::tuple<QString, QString, QString>> rows{
        {QStringLiteral("calendar_today"), QStringLiteral("Date:"), depenseCardDate(d)},
        {QStringLiteral("category"), QStringLiteral("Type:"), d.typeDepense}};
    if (!d.commentaire.isEmpty())
        rows.append({QStringLiteral("comment"), QStringLiteral("Commentaire:"), d.commentaire});
    return rows;
}

} // namespace

namespace {

// The room inside a card beside its icons: what a row's label and value share.
int depenseTextWidth(int cardWidth)
{
    // The 28 is the 20 px icon and the 8 px after it. A card of 400 px leaves 400 - 32 - 28 = 340
    // px; below 160 px the floor of 100 takes over, so the wrapping keeps a usable width.
    return std::max(100, cardWidth - 2 * kDepenseCardPadding - 28);
}

const QFont& depenseLabelFont()
{
    // Derived from the row font, so label and value share family and size and differ in weight
    // alone.
    static const QFont bold = [] {
        QFont font = depenseRowFont();
        font.setBold(true);
        return font;
    }();
    return bold;
}

// The width of a row's label and the blank after it, where its value starts.
int depenseLabelWidth(const QString& label)
{
    // The blank is measured in bold along with the label. Both the height and the painting start
    // the value at this offset, so they must go on sharing this function.
    return QFontMetrics(depenseLabelFont()).horizontalAdvance(label + QLatin1Char(' '));
}

// The value wraps beside its label, inside a word only when the word is longer than the line.
int depenseRowHeight(const QString& label, const QString& value, int cardWidth)
{
    // The line height is measured once. It is also the least a row can take, so an empty value
    // still leaves room for its label.
    static const int line = QFontMetrics(depenseLabelFont()).height();
    return std::max(line,
                    core::ui::wrappedTextHeight(depenseRowFont(), value,
                                                depenseTextWidth(cardWidth) - depenseLabelWidth(label)));
}

// Must add up the same steps as DepenseCard::paintEvent, or the last row is cut off or leaves a
// gap. With an amount line of 30 px and three rows of 21 px, the height is 32 + 30 + 8 + 3 * 27 =
// 151 px. The 2 px of the shadow are added by the list's height function.
int depenseCardHeight(const Depense& d, int cardWidth)
{
    static const int amountHeight = QFontMetrics(depenseAmountFont()).height();
    int height = 2 * kDepenseCardPadding + amountHeight + 8;
    for (const auto& [icon, label, value] : depenseRows(d))
        height += depenseRowHeight(label, value, cardWidth) + 6;
    return height;
}

// One expense's card: its amount, its delete button at the top right, then its date, type and
// comment. The texts are painted, so that a long list scrolls lightly; the delete button is a button,
// which Tab reaches and a screen reader names. The cards' texts fade in with the page's animation.
class DepenseCard : public QWidget {
public:
    // The callback receives the card and not a row number, because the same card shows different
    // rows as the list scrolls; the page looks the row up at the click.
    DepenseCard(std::function<void(DepenseCard*)> onDelete, QVariantAnimation* animation, QWidget* parent)
        : QWidget(parent), m_animation(animation)
    {
        setObjectName(QStringLiteral("depenseCard"));
        m_delete = core::ui::roundIconButton(QStringLiteral("delete"), theme::kRed, kDepenseDeleteTip, this);
        m_delete->setObjectName(QStringLiteral("deleteDepenseButton"));
        connect(m_delete, &QToolButton::clicked, this, [this, onDelete] { onDelete(this); });
        // The empty overload picks update() without arguments, so the signal's value is ignored
        // here; paintEvent reads it from the animation itself.
        connect(animation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    }

    // The card may have shown another expense before, so everything that depends on the expense is
    // set afresh, the delete button's visibility in both directions included.
    void bind(const Depense& d)
    {
        // Kept as a copy: the page empties m_depenses at each reload, and a pointer into it would
        // be left dangling.
        m_depense = d;
        const QString amount = ExpenseListPage::_formatMontant(d.montant);
        QStringList lines;
        for (const auto& [icon, label, value] : depenseRows(d))
            lines.append(label + QLatin1Char(' ') + value);
        setAccessibleName(amount);
        setAccessibleDescription(lines.join(QStringLiteral(", ")));
        // The button can be focused on its own, and its tooltip is the same on each card; the
        // description tells which expense it deletes.
        m_delete->setAccessibleDescription(amount + QStringLiteral(", ") + lines.join(QStringLiteral(", ")));
        // An expense without an id cannot be named to the backend: it offers no delete.
        m_delete->setVisible(!d.ID_DEPENSE.isEmpty());
        update();
    }

    QToolButton* deleteButton() const { return m_delete; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // Sits 8 px from the top right corner, over the strip that paintEvent keeps free of the
        // amount.
        m_delete->move(width() - 8 - m_delete->width(), 8);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Outside a run the card counts as fully shown. The animation's value is 0 until it has
        // first run, which would leave the card invisible.
        const qreal t =
            m_animation->state() == QAbstractAnimation::Running ? m_animation->currentValue().toReal() : 1.0;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(t);
        // The bottom 2 px are left to the shadow, which is the card's shape painted 2 px lower.
        const QRect card = rect().adjusted(0, 0, 0, -2);
        // The card rises into place while it fades in: halfway, at t = 0.5, a card 150 px high is
        // half opaque and 0.5 * 0.2 * 150 = 15 px below its final position.
        painter.translate(0, (1.0 - t) * 0.2 * card.height());
        QPainterPath shape;
        shape.addRoundedRect(QRectF(card), 12, 12);
        painter.fillPath(shape.translated(0, 2), theme::blackAt(20));
        painter.fillPath(shape, Qt::white);
        const QRect inner = card.adjusted(kDepenseCardPadding, kDepenseCardPadding, -kDepenseCardPadding,
                                          -kDepenseCardPadding);
        painter.setFont(depenseAmountFont());
        painter.setPen(theme::kGrey900);
        const QFontMetrics amountMetrics(depenseAmountFont());
        const QString amount = ExpenseListPage::_formatMontant(m_depense.montant);
        // The 48 px held back on the right keep a long amount from running under the delete
        // button; it ends in an ellipsis instead.
        painter.drawText(QRect(inner.left(), inner.top(), inner.width() - 48, amountMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         amountMetrics.elidedText(amount, Qt::ElideRight, inner.width() - 48));
        // The 8 px here and the 6 px after each row are the ones counted in depenseCardHeight.
        int y = inner.top() + amountMetrics.height() + 8;
        for (const auto& [icon, label, value] : depenseRows(m_depense)) {
            // The device pixel ratio is passed on so that the icon stays sharp on a high-density
            // screen.
            painter.drawPixmap(QRect(inner.left(), y, 20, 20),
                               theme::iconPixmap(icon, 20, theme::kRed800, devicePixelRatioF()));
            // Takes the card's full width, as the list's height function does; the padding and the
            // icon are subtracted inside.
            const int height = depenseRowHeight(label, value, width());
            const QRect textRect(inner.left() + 28, y, depenseTextWidth(width()), height);
            painter.setPen(theme::kGrey800);
            // The label in bold, then the value beside it, wrapped within the card.
            painter.setFont(depenseLabelFont());
            painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop, label);
            painter.setFont(depenseRowFont());
            // The value gets the text width less the label's width, exactly what depenseRowHeight
            // wrapped it to, so the lines fit the height reserved.
            core::ui::drawWrappedText(painter, textRect.adjusted(depenseLabelWidth(label), 0, 0, 0), value);
            y += height + 6;
        }
    }

private:
    // Owned by the page and shared by its cards, which therefore fade in together.
    QVariantAnimation* m_animation;
    Depense m_depense;
    QToolButton* m_delete = nullptr;
};

const QString kExpenseNetworkLead = QStringLiteral("Erreur réseau ou inattendue: ");

// The list's failures, as the local church's page words them.
const core::FailureTexts kLocalExpenseListTexts{
    .general = QStringLiteral("Aucune dépense trouvée."),
    .messageForm = core::MessageForm::TextOnly,
    .transport = [](const core::Problem& p) { return kExpenseNetworkLead + p.errorText; },
    .status = core::statusWords(QStringLiteral("Erreur serveur: ")),
    .otherwise = [](const core::Problem& p) { return kExpenseNetworkLead + p.description; },
};

// The youth's page words a reply it could not read apart.
const core::FailureTexts kYouthExpenseListTexts{
    .general = kLocalExpenseListTexts.general,
    .messageForm = core::MessageForm::TextOnly,
    .transport = kLocalExpenseListTexts.transport,
    .status = kLocalExpenseListTexts.status,
    .notJson =
        [](const core::Problem& p) {
            // With no body there is nothing to quote, so the empty reply has words of its own;
            // otherwise the parse error is followed by the body as received.
            if (p.body.isEmpty())
                return QStringLiteral("Réponse vide du serveur. Aucune donnée de dépense.");
            return core::format::joined({QStringLiteral("Erreur de format JSON: "), p.description,
                                         QStringLiteral(". Réponse: "), p.body});
        },
    .shape =
        [](const core::Problem& p) {
            return QStringLiteral("Erreur lors du traitement des données: ") + p.description;
        },
    .otherwise = kLocalExpenseListTexts.otherwise,
};

// Takes its status entry from kLocalExpenseListTexts, as the youth texts do. Constants of one file
// are built from top to bottom, so that object must stay defined above both.
const core::FailureTexts kExpenseDeleteTexts{
    .general = QStringLiteral("Échec de la suppression."),
    .messageForm = core::MessageForm::TextOnly,
    .transport =
        [](const core::Problem& p) {
            return QStringLiteral("Erreur réseau lors de la suppression: ") + p.errorText;
        },
    .status = kLocalExpenseListTexts.status,
    .otherwise =
        [](const core::Problem& p) {
            return QStringLiteral("Erreur réseau lors de la suppression: ") + p.description;
        },
};

} // namespace

// Gives one of three forms: an empty text becomes "0 F", one that does not parse keeps its wording
// with " F (Invalide)" after it, and the rest is formatted as an amount.
QString ExpenseListPage::_formatMontant(const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral("0 F");
    // A decimal comma is turned into a point before parsing, so "12,5" is read as "12.5". The
    // replacement works on a copy, because replace() changes the string it is called on.
    const std::optional<core::format::Money> amount =
        core::format::parseDecimalAmount(QString(text).replace(QLatin1Char(','), QLatin1Char('.')));
    if (!amount)
        return text + QStringLiteral(" F (Invalide)");
    return _formatMontant(*amount);
}

QString ExpenseListPage::_formatMontant(core::format::Money amount)
{
    return core::format::currencyAmount(amount, QStringLiteral("F"));
}

ExpenseListPage::ExpenseListPage(ExpenseListSetup setup, QWidget* parent)
    : QWidget(parent), m_setup(std::move(setup))
{
    setObjectName(m_setup.objectName);
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, theme::kGrey100);
    setPalette(ground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("depensesBar"));
    bar->setFixedHeight(56);
    bar->setStyleSheet(QStringLiteral("#depensesBar { background: %1; }").arg(theme::kRed800.name()));
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 0, 8, 0);
    barRow->addWidget(core::ui::plainLabel(QStringLiteral("Liste des Dépenses"),
                                           theme::font(theme::kPoppins, 20, QFont::Medium), Qt::white, bar),
                      1);
    // The narrow layout's print control; m_printButton in the filter band is the wide layout's.
    // applyLayout shows one of the two, and both lead to _generatePdf.
    m_printAction = core::ui::roundIconButton(QStringLiteral("print"), Qt::white,
                                              QStringLiteral("Imprimer la liste"), bar);
    m_printAction->setObjectName(QStringLiteral("printAction"));
    connect(m_printAction, &QToolButton::clicked, this, &ExpenseListPage::_generatePdf);
    barRow->addWidget(m_printAction);
    auto* refresh = core::ui::roundIconButton(QStringLiteral("refresh"), Qt::white,
                                              QStringLiteral("Rafraîchir la liste"), bar);
    refresh->setObjectName(QStringLiteral("refreshAction"));
    // Also clears both dates, unlike the retry button below, which repeats the request with the
    // filter as it is.
    connect(refresh, &QToolButton::clicked, this, &ExpenseListPage::_refresh);
    barRow->addWidget(refresh);
    column->addWidget(bar);

    // The two date fields side by side, the print button at the right end of the same row; when the
    // row cannot hold the button beside the fields, it takes a line of its own under them.
    m_filterBand = new QWidget(this);
    auto* band = new core::ui::LeadWrapLayout(m_filterBand);
    band->setContentsMargins(16, 12, 16, 4);
    band->setSpacing(12);
    m_dates = new QWidget(m_filterBand);
    auto* dateRow = new QBoxLayout(QBoxLayout::LeftToRight, m_dates);
    dateRow->setContentsMargins(0, 0, 0, 0);
    dateRow->setSpacing(12);
    // Builds both date fields; isStart tells which of the two members a field works on. The inner
    // functions capture it by value because they outlive this constructor.
    const auto dateField = [&](const QString& label, const QString& name, bool isStart) {
        auto* field = new core::ui::OutlinedField(label, QStringLiteral("Toutes les dates"),
                                                  QStringLiteral("calendar_today"), {}, m_dates);
        field->setObjectName(name);
        auto* date = new core::ui::DateField(field->edit(), field, [this, isStart] {
            core::ui::DatePickerOptions options;
            // With no date chosen yet, the picker opens on today.
            options.initialDate = (isStart ? m_startDate : m_endDate).value_or(QDate::currentDate());
            options.firstDate = QDate(2020, 1, 1);
            // The filter reaches a year past today, whereas the entry form's picker stops at
            // today.
            options.lastDate = QDate::currentDate().addDays(365);
            options.primary = theme::kRed800;
            return options;
        });
        connect(date, &core::ui::DateField::picked, this, [this, isStart](const QDate& day) {
            (isStart ? m_startDate : m_endDate) = day;
            // No separate update of the field is needed: the fetch calls render(), which writes
            // the new day into it.
            _fetchDepenses();
        });
        // Closing the picker without a day reloads too, with the filter as it was.
        connect(date, &core::ui::DateField::dismissed, this, &ExpenseListPage::_fetchDepenses);
        // Room for the longest date the field shows, and for its hint.
        field->edit()->setMinimumWidth(
            std::max(core::ui::lineEditWidthFor(field->edit(), QStringLiteral("30 septembre 2026"), 0),
                     core::ui::lineEditWidthFor(field->edit(), QStringLiteral("Toutes les dates"), 0)));
        dateRow->addWidget(field, 1);
        return field;
    };
    m_startField = dateField(QStringLiteral("Date Début"), QStringLiteral("dateDebutField"), true);
    m_endField = dateField(QStringLiteral("Date Fin"), QStringLiteral("dateFinField"), false);
    // The fields take the row's room; alone on its line, the button keeps to the right end.
    band->addWidget(m_dates, 1000);
    m_printHolder = new QWidget(m_filterBand);
    auto* printRow = new QHBoxLayout(m_printHolder);
    printRow->setContentsMargins(0, 0, 0, 0);
    printRow->addStretch(1);
    m_printButton = core::ui::iconTextButton(
        QStringLiteral("Imprimer"), QStringLiteral("print"),
        core::ui::IconTextLook{.background = theme::kRed800, .minimumHeight = 48}, m_printHolder);
    m_printButton->setObjectName(QStringLiteral("imprimerButton"));
    connect(m_printButton, &QPushButton::clicked, this, &ExpenseListPage::_generatePdf);
    printRow->addWidget(m_printButton, 0, Qt::AlignVCenter);
    band->addWidget(m_printHolder, 1);
    // The page may narrow down to one field's width: below the room for both side by side, they stack.
    m_filterBand->setMinimumWidth(band->contentsMargins().left() + m_startField->minimumSizeHint().width() +
                                  band->contentsMargins().right());
    column->addWidget(m_filterBand);

    auto* totalCard = new QFrame(this);
    totalCard->setObjectName(QStringLiteral("totalCard"));
    totalCard->setStyleSheet(QStringLiteral("#totalCard { background: white; border-radius: 12px; }"));
    auto* totalRow = new QHBoxLayout(totalCard);
    totalRow->setContentsMargins(20, 14, 20, 14);
    totalRow->addWidget(core::ui::plainLabel(QStringLiteral("Total dépensé:"),
                                             theme::font(theme::kPoppins, 18, QFont::Medium), theme::kGrey800,
                                             totalCard),
                        1);
    m_totalLabel = core::ui::plainLabel(QString(), theme::font(theme::kPoppins, 24, QFont::Bold),
                                        theme::kRed800, totalCard);
    m_totalLabel->setObjectName(QStringLiteral("totalLabel"));
    totalRow->addWidget(m_totalLabel);
    auto* totalHolder = new QHBoxLayout;
    totalHolder->setContentsMargins(16, 8, 16, 8);
    totalHolder->addWidget(totalCard);
    column->addLayout(totalHolder);

    core::ui::LoadViewLook look;
    look.ringColor = theme::kRed800;
    look.loadingText = QStringLiteral("Chargement des dépenses...");
    look.loadingFont = theme::font(theme::kPoppins, 16);
    look.loadingStyle = core::ui::textColourStyle(theme::kGrey600);
    look.failureIconColor = theme::kRed;
    look.failureFont = theme::font(theme::kPoppins, 16);
    look.failureStyle = core::ui::textColourStyle(theme::kFailure);
    look.retryButton = core::ui::retryIconButton({.background = theme::kRed800, .minimumHeight = 44});
    m_body = new core::ui::LoadView(look, this);
    connect(m_body, &core::ui::LoadView::retryRequested, this, &ExpenseListPage::_fetchDepenses);

    core::ui::EmptyStateLook emptyLook;
    emptyLook.icon = QStringLiteral("info_outline");
    emptyLook.font = theme::font(theme::kPoppins, 18);
    emptyLook.textColor = theme::kGrey600;
    m_body->setEmpty(
        core::ui::emptyStateView(emptyLook, QStringLiteral("Aucune dépense trouvée."), nullptr, m_body));

    // Made before the list, whose factory hands it to the cards. It runs from 0 to 1 in half a
    // second, started by _fetchDepenses when a list with at least one expense arrives.
    _animation = new QVariantAnimation(this);
    _animation->setDuration(500);
    _animation->setStartValue(0.0);
    _animation->setEndValue(1.0);
    _animation->setEasingCurve(QEasingCurve::OutCubic);
    // The list works through three functions: one makes a card, one fills it for a row, one
    // measures a row at a given width. The last two index m_depenses directly, so the count given
    // to setCount must not exceed its size.
    m_list = new core::ui::RecyclingList(
        [this](QWidget* parent) -> QWidget* {
            return new DepenseCard(
                [this](DepenseCard* card) {
                    // Looked up at the click, since the card's row changes with scrolling. The
                    // bounds are tested because at() must not be given an index outside the list.
                    const int row = m_list->rowOf(card);
                    if (row >= 0 && row < m_depenses.size())
                        _deleteDepense(m_depenses.at(row));
                },
                _animation, parent);
        },
        [this](QWidget* item, int row) { static_cast<DepenseCard*>(item)->bind(m_depenses.at(row)); },
        [this](int row, int width) { return depenseCardHeight(m_depenses.at(row), width) + 2; }, m_body);
    m_list->setObjectName(QStringLiteral("depensesList"));
    m_list->setAccessibleName(QStringLiteral("Liste des dépenses"));
    // Appended to the present sheet, because setStyleSheet replaces the whole of it.
    m_list->setStyleSheet(m_list->styleSheet() + core::ui::thinScrollBarStyle());
    m_list->setMargins(16, kDepenseCardGap);
    m_body->setContent(m_list);
    m_body->addSummary(totalCard);
    column->addWidget(m_body, 1);

    // A child of the page that belongs to no layout, so it floats over the list; resizeEvent gives
    // it its place.
    m_fab = new QPushButton(this);
    m_fab->setObjectName(QStringLiteral("addDepenseFab"));
    m_fab->setAccessibleName(QStringLiteral("Ajouter une dépense"));
    m_fab->setIcon(theme::icon(QStringLiteral("add"), 28, Qt::white));
    m_fab->setIconSize(QSize(28, 28));
    m_fab->setFixedSize(56, 56);
    m_fab->setCursor(Qt::PointingHandCursor);
    m_fab->setStyleSheet(
        theme::sheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: 28px; }"
                                    "QPushButton:hover { background: $red900; }"))
            .arg(theme::kRed800.name()));
    core::ui::keepClearOfSnackbars({m_fab});
    connect(m_fab, &QPushButton::clicked, this, [this] {
        QWidget* form = makeEntryForm();
        const QSize window = this->window()->size();
        // At most 700 px wide and 85 % of the window high, with at least 40 px of the window left
        // free each way. A window of 1000 x 800 gives 700 x 680; one only 200 px high gives 160,
        // since 85 % would be 170.
        form->setFixedSize(std::min(700, window.width() - 40),
                           std::min(int(window.height() * 0.85), window.height() - 40));
        // The dialog keeps the reload function, which could be called once the page is gone; the
        // guarded pointer turns that into nothing.
        QPointer<ExpenseListPage> self(this);
        const auto reload = [self] {
            if (self)
                self->_fetchDepenses();
        };
        // A save that may have been stored all the same: the list behind is read again at once.
        if (auto* entry = qobject_cast<ExpenseEntryPage*>(form))
            connect(entry, &ExpenseEntryPage::mayHaveBeenSaved, this, &ExpenseListPage::_fetchDepenses);
        // Two ways lead back to a reload: a result of true after a good save, and a dialog closed
        // after a write whose outcome is uncertain.
        core::ui::OverlayDialog::show(this, form, {.reloadAfterUncertainWrite = reload},
                                      [reload](const std::optional<QVariant>& result) {
                                          // A dialog closed without a result leaves the list as it
                                          // is.
                                          if (result && result->toBool())
                                              reload();
                                      });
    });

    // Marks a load as under way until the deferred start-up call. The ticket is not kept: that
    // call either cancels this load or starts another.
    m_load.start();
    render();
    QTimer::singleShot(0, this, &ExpenseListPage::_loadEgliseLocaleAndFetchDepenses);
}

void ExpenseListPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyLayout();
    // Placed 16 px from the right and bottom edges: on a page of 800 x 600 the 56 px button stands
    // at (728, 528). It is raised so that it stays above the list.
    m_fab->move(width() - m_fab->width() - 16, height() - m_fab->height() - 16);
    m_fab->raise();
}

void ExpenseListPage::applyLayout()
{
    // Wide in more than 600 px, the room the page has beside the side menu being its window; also no
    // narrower than its two date fields side by side, each showing a long date whole. Narrower, the
    // fields are stacked and the print action moves to the app bar.
    const QMargins band = m_filterBand->layout()->contentsMargins();
    // With fields of at least 300 px each this gives 16 + 600 + 12 + 16 = 644, so a page of 620 px
    // stays narrow although it exceeds 600. With fields of 220 px it gives 484, and the 600 px
    // limit decides.
    const int sideBySide = band.left() + 2 * m_startField->minimumSizeHint().width() +
                           m_dates->layout()->spacing() + band.right();
    const bool wide = width() > kWideAbove && width() >= sideBySide;
    static_cast<QBoxLayout*>(m_dates->layout())
        ->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_printHolder->setVisible(wide);
    m_printButton->setVisible(wide);
    m_printAction->setVisible(!wide);
}

QList<QToolButton*> ExpenseListPage::shownDeleteButtons() const
{
    QList<QToolButton*> buttons;
    for (QWidget* item : m_list->visibleItems()) {
        QToolButton* button = static_cast<DepenseCard*>(item)->deleteButton();
        // A card without a usable button yields a null entry, which keeps the positions in line
        // with visibleItems(); callers must test for it. isVisibleTo asks whether the button
        // itself is hidden, so the answer holds even while the page is not on screen.
        buttons.append(button->isVisibleTo(item) ? button : nullptr);
    }
    return buttons;
}

// Redraws from the members alone, so callers change the state first and call this last.
void ExpenseListPage::render()
{
    m_totalLabel->setText(_formatMontant(m_total));
    // The order matters: while loading, the list is empty too, and after a failure as well, so
    // testing for emptiness earlier would announce that there are no expenses.
    if (m_isLoading)
        m_body->showLoading();
    else if (m_message)
        m_body->showFailure(*m_message);
    else if (m_depenses.isEmpty())
        m_body->showEmpty();
    else
        m_body->showContent();
    // Clearing the text of an unset date brings back the hint that all dates are meant.
    m_startField->setText(m_startDate ? core::format::frenchLongDate(*m_startDate) : QString());
    m_endField->setText(m_endDate ? core::format::frenchLongDate(*m_endDate) : QString());
}

void ExpenseListPage::_loadEgliseLocaleAndFetchDepenses()
{
    m_egliseLocale = core::SessionChurch::current().name();
    if (!m_egliseLocale) {
        // Ends the load that the constructor started, as no request will follow to finish it.
        m_load.cancel();
        m_isLoading = false;
        m_message = QStringLiteral("Nom d'église locale non trouvé. Veuillez vous connecter.");
        render();
        return;
    }
    _fetchDepenses();
}

void ExpenseListPage::_fetchDepenses()
{
    // A new ticket outdates the request still running, so when the filter changes twice in a row,
    // the slower first reply cannot overwrite the second.
    const quint64 ticket = m_load.start();
    m_isLoading = true;
    m_message.reset();
    // The data and the list's count are emptied together, with no return to the event loop in
    // between, so the list is not painted from rows that are gone.
    m_depenses.clear();
    m_list->setCount(0);
    m_total = {};
    // Reached by a refresh, a date or a retry after start-up found no church. The ticket just
    // taken is finished here, because no reply will do it.
    if (!m_egliseLocale) {
        m_load.finish(ticket);
        m_isLoading = false;
        m_message = QStringLiteral("Nom d'église locale manquant pour récupérer les dépenses.");
        render();
        return;
    }
    render();
    QPointer<ExpenseListPage> self(this);
    // The dates go along as optionals, so an unset one is handed over as unset and not as some
    // default day.
    expenses::listExpenses(m_setup.listPath, m_setup.idKey, *m_egliseLocale, m_startDate, m_endDate, this,
                           [self, ticket](const core::Outcome<expenses::ExpenseList>& read) {
                               // An outdated reply leaves all members alone, the loading flag
                               // included: they belong to the newer request.
                               if (!self || !self->m_load.finish(ticket))
                                   return;
                               self->m_isLoading = false;
                               if (!read) {
                                   // The list and the total stay as emptied at the start of the
                                   // fetch, so no old figures stand beside the error.
                                   self->m_message = self->failureText(read.problem());
                               } else {
                                   self->m_depenses = read.value().depenses;
                                   // The total is the one delivered with the list; the page does
                                   // not add up the amounts itself.
                                   self->m_total = read.value().total;
                                   // Comes after m_depenses is filled, since the list's functions
                                   // read the rows from it.
                                   self->m_list->setCount(int(self->m_depenses.size()));
                                   if (!self->m_depenses.isEmpty()) {
                                       // Starting an animation that is still running has no
                                       // effect, so it is stopped first to begin again from 0.
                                       self->_animation->stop();
                                       self->_animation->start();
                                   }
                               }
                               self->render();
                           });
}

QString ExpenseListPage::failureText(const core::Problem& problem) const
{
    return (m_setup.family == Family::Youth ? kYouthExpenseListTexts : kLocalExpenseListTexts).text(problem);
}

void ExpenseListPage::_refresh()
{
    // Both dates go before the fetch, which reads them for its request and, through render(),
    // empties the two fields.
    m_startDate.reset();
    m_endDate.reset();
    _fetchDepenses();
}

void ExpenseListPage::_deleteDepense(const Depense& depense)
{
    // Copied now, because the parameter refers to an entry of m_depenses that a reload may remove
    // while the question is open.
    const QString id = depense.ID_DEPENSE;
    if (m_setup.family == Family::Youth && id.isEmpty()) {
        core::ui::showSnackbar(this, core::ui::plainSnackbar(QStringLiteral(
                                         "Impossible de supprimer: ID de la dépense manquant ou invalide.")));
        return;
    }
    core::ui::AlertSpec alert = plainDeleteConfirmation(
        QStringLiteral("Êtes-vous sûr de vouloir supprimer cette dépense ? Cette action est irréversible."));
    // The question names the expense it deletes as its card shows it: its amount, date, type and
    // comment.
    alert.lines.append(
        {_formatMontant(depense.montant), theme::font(theme::kPoppins, 15, QFont::Bold), theme::kGrey900});
    for (const auto& [icon, label, value] : depenseRows(depense))
        alert.lines.append(
            {label + QLatin1Char(' ') + value, theme::font(theme::kPoppins, 14), theme::kGrey800});
    QPointer<ExpenseListPage> self(this);
    // The work gets a close function to end the confirmation with. Even when the page is gone it
    // is called, with false, so that the confirmation is not left waiting; otherwise
    // closeAndReport takes it over.
    core::ui::confirmThenRun(this, alert, [self, id](const core::ui::CloseConfirmation& close) {
        if (!self) {
            close(false);
            return;
        }
        expenses::deleteExpense(
            self->m_setup.deletePath, id, self,
            core::ui::closeAndReport<ActionReply>(
                close, {
                           .succeeded =
                               [self](const ActionReply& reply) {
                                   core::ui::showSnackbar(self,
                                                          core::ui::plainSnackbar(reply.message.value_or(
                                                              QStringLiteral("Dépense supprimée."))));
                                   // The row is not removed here: reading the list again also
                                   // brings the total that goes with it.
                                   self->_fetchDepenses();
                               },
                           .failureText =
                               [](const core::Problem& problem) { return kExpenseDeleteTexts.text(problem); },
                           .sayFailure =
                               [self](const QString& text, const core::Problem&) {
                                   core::ui::showSnackbar(self, core::ui::plainSnackbar(text));
                               },
                           .reload = [self] { self->_fetchDepenses(); },
                       }));
    });
}

void ExpenseListPage::_generatePdf()
{
    // The list is also empty during a load and after a failed one, so nothing is printed then
    // either.
    if (m_depenses.isEmpty()) {
        core::ui::showSnackbar(this, core::ui::plainSnackbar(QStringLiteral("Aucune dépense à imprimer.")));
        return;
    }
    QPointer<ExpenseListPage> self(this);
    // A change of either date empties the list at once, so the dates printed are those the listed
    // expenses were requested with.
    printDepenseReport(this, buildDepenseReport(m_depenses, m_startDate, m_endDate, m_total),
                       [self](core::Printer::Outcome outcome, const QString& why) {
                           if (!self)
                               return;
                           static const core::PrintNotices notices{
                               .printed = QString(),
                               .printedColour = QColor(),
                               .failedPrefix = QStringLiteral("Erreur lors de l'impression de la liste: "),
                               .failedColour = QColor(),
                           };
                           // The colour that comes with a notice is ignored, as this page's
                           // snackbars have the plain look, and an empty message shows none.
                           core::notifyPrintOutcome(
                               outcome, why, notices, [self](const QString& message, const QColor&) {
                                   if (!message.isEmpty())
                                       core::ui::showSnackbar(self, core::ui::plainSnackbar(message));
                               });
                       });
}

} // namespace shared
