/*
 * Shows one page of the youth register as a table with a row of page links under it. The model
 * holds pointers to records kept elsewhere and supplies the text cells; photo, baptism badge and
 * row menu are real widgets, built once by a factory and filled for a given row by a binder. The
 * widget does not turn pages itself: a link reports -1 or +1 through a callback, and the new state
 * comes back through showRows and showPager. Edit and delete leave the same way, through callbacks
 * that receive the youth.
 */
#include "youth/JeunesTable.h"

#include "youth/JeunesQuery.h"
#include "youth/YouthApi.h"

#include "core/ui/Controls.h"
#include "core/ui/NetworkImage.h"
#include "core/ui/PaginatedTable.h"
#include "core/ui/RowScope.h"
#include "core/ui/Theme.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace youth {

namespace theme = core::theme;

namespace {

// Replaces an absent value only; an empty string is returned as it is and leaves the cell blank.
QString registerOrNa(const std::optional<QString>& value)
{
    return value.value_or(QStringLiteral("N/A"));
}

// Draws a filled circle with a centred icon at 60% of the width: in a 40-pixel cell the icon is 24
// wide and starts 8 in from the left.
void paintRegisterAvatar(QPainter& painter, const QRectF& rect)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::kIndigo50);
    painter.drawEllipse(rect);
    const int side = int(rect.width() * 0.6);
    painter.drawPixmap(QPointF(rect.center().x() - side / 2.0, rect.center().y() - side / 2.0),
                       theme::iconPixmap(QStringLiteral("person"), side, theme::kIndigo));
}

} // namespace

// The model stores the pointers and does not own the records, so these must stay in place until
// the next setRows. The swap stands between begin and end of the reset so that views drop their
// old indexes.
void JeunesTableModel::setRows(QList<const Jeune*> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

// A valid parent means a cell, and cells of a flat table have no children; hence 0 here and in
// columnCount.
int JeunesTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int JeunesTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant JeunesTableModel::data(const QModelIndex& index, int role) const
{
    // The tooltip carries the same text as the cell, so that text cut short in a narrow column can
    // still be read in full.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const Jeune& r = row(index.row());
    switch (index.column()) {
    case Nom:
        // Each half falls back separately: a youth with no first name reads as the surname
        // followed by "N/A".
        return registerOrNa(r.nom) + QLatin1Char(' ') + registerOrNa(r.prenom);
    case Civilite:
        return registerOrNa(r.civilite);
    case Domicile:
        return registerOrNa(r.domicile);
    case Profession:
        return registerOrNa(r.profession);
    case Responsabilite:
        return registerOrNa(r.responsabilite);
    // Photo, Baptise and Actions land here: their content comes from the cell widgets, not from
    // the model.
    default:
        return {};
    }
}

QVariant JeunesTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Indexed by section, so the order must follow the Column enum. The accents are why fromUtf8
    // is used below.
    static const char* const headings[] = {"Photo", "Nom & Prénom", "Civilité", "Domicile",
                                           "Prof.", "Resp.",        "Baptisé",  "Actions"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return QString::fromUtf8(headings[section]);
}

JeunesTable::JeunesTable(Action onEdit, Action onDelete, std::function<void(int)> onTurn, QWidget* parent)
    : QWidget(parent), m_onEdit(std::move(onEdit)), m_onDelete(std::move(onDelete))
{
    QWidget* holder = this;
    holder->setObjectName(QStringLiteral("tableView"));
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    m_model = new JeunesTableModel(this);
    m_table = new core::ui::PaginatedTable(holder);
    m_table->view()->setObjectName(QStringLiteral("jeunesTable"));
    // One weight per column, in enum order, 13 in all: the name column weighs three times as much
    // as the photo column. A new enum value needs an entry here and in the headings.
    static const qreal kFlex[] = {1, 3, 1, 2, 2, 2, 1, 1};
    QList<core::ui::TableColumn> columns;
    for (int c = 0; c < JeunesTableModel::ColumnCount; ++c) {
        core::ui::TableColumn tc;
        tc.heading = m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        tc.flex = kFlex[c];
        const bool widgetCell =
            c == JeunesTableModel::Photo || c == JeunesTableModel::Baptise || c == JeunesTableModel::Actions;
        // Widget cells get no alignment because their own layout centres the content.
        tc.alignment = widgetCell ? Qt::Alignment() : Qt::AlignLeft | Qt::AlignVCenter;
        columns.append(tc);
    }
    // In a narrow window the text columns give way (their cells end with "…" and keep a tooltip);
    // the avatar, the badge and the menu button, with their headings, stay whole.
    const QFontMetrics headingMetrics(theme::font(theme::kPoppins, 14, QFont::DemiBold));
    // The minimum is the wider of content and heading, plus 2 for the heading: with content 32 and
    // a heading measuring 55, it is 57. It writes into `columns`, so the loop above must have
    // filled the list first.
    const auto wholeWidth = [&](int column, int content) {
        columns[column].minimumWidth =
            qMax(content, headingMetrics.horizontalAdvance(columns[column].heading) + 2);
    };
    wholeWidth(JeunesTableModel::Photo, 40);
    // The widest badge ("N/A", "Non", "Oui") with its padding.
    const QFontMetrics badgeMetrics(theme::font(theme::kPoppins, 12, QFont::Medium));
    int badge = 0;
    // Text width plus 10 of padding on each side plus 2: a 25-pixel text needs 47. The 10 repeats
    // the padding in the badge's style sheet in the binder, so the two must change together.
    for (const char* value : {"N/A", "Non", "Oui"})
        badge = qMax(badge, badgeMetrics.horizontalAdvance(QString::fromLatin1(value)) + 2 * 10 + 2);
    wholeWidth(JeunesTableModel::Baptise, badge);
    wholeWidth(JeunesTableModel::Actions, 32);
    core::ui::TableStyle style;
    style.rowHeight = 56;
    style.headingHeight = 48;
    style.horizontalMargin = 8;
    style.columnSpacing = 8;
    // Must stay the font that headingMetrics measured, or the minimum widths no longer fit the
    // headings.
    style.headingFont = theme::font(theme::kPoppins, 14, QFont::DemiBold);
    style.headingColor = Qt::white;
    style.headingBackground = theme::kIndigo;
    style.cellFont = theme::font(theme::kPoppins, 13);
    style.dividerColor = theme::kGrey200;
    m_table->setTableStyle(style);
    m_table->setColumns(columns);
    m_table->setFillLastPage(false);
    // The table receives just the rows of the current page, so its own footer gives way to the
    // links built below.
    m_table->footer()->hide();
    QPointer<JeunesTable> self(this);
    // Builds the empty widgets by column and ignores the row, since a cell can later be bound to
    // another one. Whatever depends on the youth belongs in the binder.
    m_table->setCellWidgetFactory([self](int, int column, QWidget* parent) -> QWidget* {
        auto* cell = new QWidget(parent);
        auto* layout = new QHBoxLayout(cell);
        layout->setContentsMargins(0, 0, 0, 0);
        if (column == JeunesTableModel::Photo) {
            auto* image = new core::ui::NetworkImage(cell);
            image->setObjectName(QStringLiteral("jeunePhoto"));
            image->setCircular(true);
            image->setFallback(paintRegisterAvatar);
            image->setFixedSize(40, 40);
            layout->addWidget(image, 0, Qt::AlignCenter);
        } else if (column == JeunesTableModel::Baptise) {
            auto* badge = core::ui::plainLabel(QString(), cell);
            badge->setObjectName(QStringLiteral("baptiseBadge"));
            badge->setAlignment(Qt::AlignCenter);
            badge->setFont(theme::font(theme::kPoppins, 12, QFont::Medium));
            layout->addWidget(badge, 0, Qt::AlignCenter);
        } else if (column == JeunesTableModel::Actions) {
            auto* menuButton = new QToolButton(cell);
            menuButton->setObjectName(QStringLiteral("rowMenu"));
            menuButton->setAccessibleName(QStringLiteral("Actions"));
            menuButton->setIcon(theme::icon(QStringLiteral("more_vert"), 22, theme::kGrey700));
            menuButton->setPopupMode(QToolButton::InstantPopup);
            menuButton->setStyleSheet(
                QStringLiteral("QToolButton { border: none; } QToolButton::menu-indicator { image: none; }"));
            auto* menu = new QMenu(menuButton);
            // The binder reaches these actions by position, 0 for edit and 1 for delete, so a new
            // entry must not be put before them without changing it.
            menu->addAction(theme::icon(QStringLiteral("edit"), 18, theme::kGrey700),
                            QStringLiteral("Modifier"))
                ->setObjectName(QStringLiteral("editAction"));
            menu->addAction(theme::icon(QStringLiteral("delete"), 18, theme::kRed),
                            QStringLiteral("Supprimer"))
                ->setObjectName(QStringLiteral("deleteAction"));
            menuButton->setMenu(menu);
            layout->addWidget(menuButton, 0, Qt::AlignCenter);
        }
        return cell;
    });
    m_table->setCellWidgetBinder([self](QWidget* cell, int row, int column) {
        if (!self)
            return;
        // A copy, because the menu handlers below keep it, and the model's pointers may have been
        // replaced by the time an entry is chosen.
        const Jeune jeune = self->m_model->row(row);
        if (column == JeunesTableModel::Photo) {
            auto* image = cell->findChild<core::ui::NetworkImage*>();
            const QString photo = jeune.photo.value_or(QString());
            // Set even when there is no photo: the empty URL clears the address left by the row
            // this cell showed before.
            image->setUrl(api::jeunePhotoUrl(photo).value_or(QUrl()));
        } else if (column == JeunesTableModel::Baptise) {
            auto* badge = cell->findChild<QLabel*>();
            const QString value = registerOrNa(jeune.baptise);
            // Exact and case-sensitive: "Oui" is green, while "Non", "N/A" and any other text are
            // red.
            const bool yes = value == QLatin1String("Oui");
            badge->setText(value);
            badge->setStyleSheet(
                QStringLiteral(
                    "QLabel { color: %1; background: %2; border-radius: 10px; padding: 2px 10px; }")
                    .arg(yes ? theme::kGreen800.name() : theme::kRed800.name(),
                         yes ? theme::sheet(QStringLiteral("$green50"))
                             : theme::sheet(QStringLiteral("$red50"))));
        } else if (column == JeunesTableModel::Actions) {
            auto* button = cell->findChild<QToolButton*>();
            // A youth without an id can be neither changed nor deleted.
            button->setVisible(!jeune.idText().isEmpty());
            // Told apart from the other rows' menus by the youth it acts on.
            button->setAccessibleDescription(
                QStringList{jeune.nom.value_or(QString()), jeune.prenom.value_or(QString())}
                    .join(QLatin1Char(' '))
                    .trimmed());
            // Connected for this row only: the table drops these when it binds the cell again.
            const QList<QAction*> actions = button->menu()->actions();
            QObject* scope = core::ui::rowScope(cell);
            QObject::connect(actions.at(0), &QAction::triggered, scope, [self, jeune] {
                if (self)
                    self->m_onEdit(jeune);
            });
            QObject::connect(actions.at(1), &QAction::triggered, scope, [self, jeune] {
                if (self)
                    self->m_onDelete(jeune);
            });
        }
    });
    // Set once columns, style, factory and binder are in place, so that the first cells can
    // already be built and filled.
    m_table->setModel(m_model);
    column->addWidget(m_table, 1);

    auto* pager = new QHBoxLayout;
    pager->addStretch(1);
    m_previous = core::ui::linkButton(QStringLiteral("Précédent"), theme::font(theme::kPoppins, 14),
                                      theme::kIndigo, holder);
    m_previous->setObjectName(QStringLiteral("previousPage"));
    // Only reports the wish; whoever gets the -1 must move the query and then call showRows and
    // showPager.
    connect(m_previous, &QPushButton::clicked, this, [onTurn] { onTurn(-1); });
    pager->addWidget(m_previous);
    m_range =
        core::ui::plainLabel(QString(), theme::font(theme::kPoppins, 14), theme::kSecondaryText, holder);
    m_range->setObjectName(QStringLiteral("rangeText"));
    pager->addWidget(m_range);
    m_next = core::ui::linkButton(QStringLiteral("Suivant"), theme::font(theme::kPoppins, 14), theme::kIndigo,
                                  holder);
    m_next->setObjectName(QStringLiteral("nextPage"));
    connect(m_next, &QPushButton::clicked, this, [onTurn] { onTurn(+1); });
    pager->addWidget(m_next);
    column->addLayout(pager);
}

// The page size follows the query, so the rows handed over fit on one page of the table; qMax
// keeps it from being 0. The model goes on pointing at the query's records after this returns.
void JeunesTable::showRows(const JeunesQuery& query)
{
    m_model->setRows(query.pageRows());
    m_table->setRowsPerPage(qMax(1, query.rowsPerPage()));
}

// Reads the query without changing it, so it has to be called after each change of page or filter,
// or the range and the links stay at the old state.
void JeunesTable::showPager(const JeunesQuery& query)
{
    m_range->setText(query.rangeText());
    m_previous->setEnabled(query.hasPrevious());
    m_next->setEnabled(query.hasNext());
}

} // namespace youth
