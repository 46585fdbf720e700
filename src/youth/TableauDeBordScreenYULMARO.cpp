#include "youth/TableauDeBordScreenYULMARO.h"

#include "core/session/ChurchName.h"

#include "youth/YouthApi.h"
#include "youth/YouthUi.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/ReplyReader.h"
#include "core/ui/Controls.h"
#include "core/ui/Theme.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

namespace youth {

namespace theme = core::theme;

// One card's title, icon and the two shades of its gradient.
struct StatsCardLook {
    const char16_t* title;
    const char16_t* icon;
    QRgb light;
    QRgb dark;
};

namespace {

const QString kStatsConnect =
    QStringLiteral("Impossible de se connecter au serveur ou de charger les données: ");
constexpr int kStatsGap = 30;

// Blue, green, red, amber, purple, cyan: each from its 300 shade to its 800 shade.
const StatsCardLook kStatsCards[] = {
    {u"Total Jeunes", u"people_alt", 0xFF64B5F6, 0xFF1565C0},
    {u"Total Hommes", u"male", 0xFF81C784, 0xFF2E7D32},
    {u"Total Femmes", u"female", 0xFFE57373, 0xFFC62828},
    {u"Total Baptisés", u"church", 0xFFFFD54F, 0xFFFF8F00},
    {u"Total Non-Baptisés", u"question_mark", 0xFFBA68C8, 0xFF6A1B9A},
    {u"Total Enfants", u"child_care", 0xFF4DD0E1, 0xFF00838F},
};

} // namespace

// One coloured card: icon and title at the top, the count in large figures at the bottom.
class TableauDeBordStatCardYULMARO : public QWidget {
public:
    TableauDeBordStatCardYULMARO(const StatsCardLook& look, QWidget* parent) : QWidget(parent), m_look(look)
    {
        setObjectName(QStringLiteral("statCard"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(20, 18, 20, 14);
        auto* top = new QHBoxLayout;
        top->setSpacing(10);
        auto* icon = new QLabel(this);
        icon->setPixmap(theme::iconPixmap(QString::fromUtf16(look.icon), 32, Qt::white, devicePixelRatioF()));
        top->addWidget(icon);
        m_title = core::ui::plainLabel(QString::fromUtf16(look.title),
                                       theme::font(theme::kPoppins, 18, QFont::DemiBold), Qt::white, this);
        m_title->setObjectName(QStringLiteral("statTitle"));
        m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        top->addWidget(m_title, 1);
        column->addLayout(top);
        column->addStretch(1);
        m_value =
            core::ui::plainLabel(QString(), theme::font(theme::kRoboto, 60, QFont::Bold), Qt::white, this);
        m_value->setObjectName(QStringLiteral("statValue"));
        auto* glow = new QGraphicsDropShadowEffect(m_value);
        glow->setColor(QColor(0, 0, 0, 110));
        glow->setOffset(2, 2);
        glow->setBlurRadius(6);
        m_value->setGraphicsEffect(glow);
        column->addWidget(m_value);
    }
    QString title() const { return m_title->text(); }
    QString value() const { return m_value->text(); }
    void setValue(const QString& value) { m_value->setText(value); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(2, 2, -4, -6);
        QPainterPath shadow;
        shadow.addRoundedRect(box.translated(2, 4), 16, 16);
        QColor shade = QColor::fromRgba(m_look.dark);
        shade.setAlpha(70);
        painter.fillPath(shadow, shade);
        QLinearGradient gradient(box.topLeft(), box.bottomRight());
        gradient.setColorAt(0, QColor::fromRgba(m_look.light));
        gradient.setColorAt(1, QColor::fromRgba(m_look.dark));
        QPainterPath card;
        card.addRoundedRect(box, 16, 16);
        painter.fillPath(card, gradient);
    }

private:
    StatsCardLook m_look;
    QLabel* m_title = nullptr;
    QLabel* m_value = nullptr;
};

void ApiService::fetchBasicDashboardData(const QString& churchName, QObject* context,
                                         std::function<void(const Result&)> done)
{
    api::dashboardData(
        churchName, context, [done = std::move(done)](const core::Outcome<BasicDashboardData>& data) {
            if (data) {
                done(data.value());
                return;
            }
            const core::Problem& problem = data.problem();
            QString message;
            if (problem.kind == core::ProblemKind::Status)
                message = QStringLiteral("Échec du chargement des données du tableau de bord: ") +
                          problem.statusText() + QStringLiteral(". Corps: ") + problem.body;
            else if (problem.kind == core::ProblemKind::Refused)
                message = api::refusalMessage(problem).value_or(QStringLiteral(
                    "Erreur inconnue lors de la récupération des données du tableau de bord."));
            else
                message = core::problemCause(problem);
            // Every failure is one message, wrapped once more by the catch around the whole call.
            const QString description = QStringLiteral("Exception: ") + message;
            core::diag(QStringLiteral("Catch Error: ") + description);
            done(QStringLiteral("Exception: ") + kStatsConnect + description);
        });
}

TableauDeBordScreenYULMARO::TableauDeBordScreenYULMARO(const QString& churchName, QWidget* parent)
    : QWidget(parent), m_churchName(churchName)
{
    setObjectName(QStringLiteral("TableauDeBordScreenYULMARO"));
    QScrollArea* scroll = pageScrollArea(this);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(30, 30, 30, 30);
    m_error = core::ui::plainLabel(QString(), theme::font(theme::kPoppins, 16), theme::kFailure, body);
    m_error->setObjectName(QStringLiteral("errorMessage"));
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);
    m_grid = new QWidget(body);
    m_grid->setObjectName(QStringLiteral("statGrid"));
    for (const StatsCardLook& look : kStatsCards)
        m_cards.append(new TableauDeBordStatCardYULMARO(look, m_grid));
    column->addWidget(m_grid);
    column->addStretch(1);
    scroll->setWidget(body);
    _fetchData();
}

void TableauDeBordScreenYULMARO::setChurchName(const QString& churchName)
{
    if (churchName == m_churchName)
        return;
    m_churchName = churchName;
    _fetchData();
}

void TableauDeBordScreenYULMARO::_fetchData()
{
    const quint64 ticket = m_request.start();
    if (!core::isUsableChurchName(m_churchName)) {
        core::diag(QStringLiteral("DEBUG: churchName est vide ou en chargement, ne pas appeler l'API. "
                                  "Utilisation des valeurs par défaut."));
        m_request.finish(ticket);
        show(BasicDashboardData());
        return;
    }
    showValues(QStringList(m_cards.size(), QStringLiteral("...")));
    ApiService::fetchBasicDashboardData(m_churchName, this, [this, ticket](const ApiService::Result& result) {
        // A reply of a request that another one has replaced is never shown.
        if (m_request.finish(ticket))
            show(result);
    });
}

void TableauDeBordScreenYULMARO::show(const ApiService::Result& result)
{
    if (const auto* description = std::get_if<QString>(&result)) {
        core::diag(QStringLiteral("Dashboard data error: ") + *description);
        // The part of the description between its first and second colon.
        m_error->setText(QStringLiteral("Erreur de chargement des données: ") +
                         description->section(QLatin1Char(':'), 1, 1));
        m_error->show();
        m_grid->hide();
        return;
    }
    const BasicDashboardData& data = std::get<BasicDashboardData>(result);
    showValues({QString::number(data.totalJeunes), QString::number(data.totalHommes),
                QString::number(data.totalFemmes), QString::number(data.totalBaptises),
                QString::number(data.totalNonBaptises), QString::number(data.totalEnfants)});
}

void TableauDeBordScreenYULMARO::showValues(const QStringList& values)
{
    m_error->hide();
    m_grid->show();
    for (int i = 0; i < m_cards.size(); ++i)
        m_cards[i]->setValue(values.value(i));
}

QStringList TableauDeBordScreenYULMARO::values() const
{
    QStringList shown;
    for (const TableauDeBordStatCardYULMARO* card : m_cards)
        shown.append(card->value());
    return shown;
}

std::optional<QString> TableauDeBordScreenYULMARO::errorText() const
{
    if (m_error->isHidden())
        return std::nullopt;
    return m_error->text();
}

void TableauDeBordScreenYULMARO::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutCards();
}

void TableauDeBordScreenYULMARO::layoutCards()
{
    // Above 900 px three columns of cards 2.2 times as wide as high; below, rows of two (above
    // 600 px) or one card 200 px high, centred.
    const int available = qMax(0, width() - 60);
    int cardWidth = 0;
    int cardHeight = 200;
    int perRow = 1;
    if (available > 900) {
        perRow = 3;
        cardWidth = (available - 2 * kStatsGap) / 3;
        cardHeight = qRound(cardWidth / 2.2);
    } else if (available > 600) {
        perRow = 2;
        cardWidth = (available - 60) / 2;
    } else {
        cardWidth = qMax(0, available - 50);
    }
    const int rowWidth = perRow * cardWidth + (perRow - 1) * kStatsGap;
    const int left = qMax(0, (available - rowWidth) / 2);
    for (int i = 0; i < m_cards.size(); ++i) {
        const int row = i / perRow;
        const int col = i % perRow;
        m_cards[i]->setGeometry(left + col * (cardWidth + kStatsGap), row * (cardHeight + kStatsGap),
                                cardWidth, cardHeight);
    }
    const int rows = (int(m_cards.size()) + perRow - 1) / perRow;
    m_grid->setFixedHeight(rows * cardHeight + (rows - 1) * kStatsGap);
}

} // namespace youth
