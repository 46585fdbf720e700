#include "members/FidelesTableModel.h"

#include "core/format/PlainText.h"
#include "core/ui/Theme.h"

#include <QPainter>

namespace members {

namespace theme = core::theme;

void FidelesTableModel::setFideles(QList<FideleData> fideles)
{
    // Rows change in place rather than by a reset, so that the view keeps the widgets of the rows
    // that stay and the page only binds them to other members.
    const int before = int(m_fideles.size());
    const int after = int(fideles.size());
    if (after < before) {
        beginRemoveRows({}, after, before - 1);
        m_fideles.resize(after);
        endRemoveRows();
    } else if (after > before) {
        beginInsertRows({}, before, after - 1);
        m_fideles.resize(after);
        endInsertRows();
    }
    m_fideles = std::move(fideles);
    if (after > 0)
        emit dataChanged(index(0, 0), index(after - 1, ColumnCount - 1));
}

int FidelesTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_fideles.size());
}

int FidelesTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

Qt::Alignment FidelesTableModel::alignment(int column)
{
    if (column == Numero || column == Photo || column == Actions)
        return Qt::AlignCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

QVariant FidelesTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_fideles.size())
        return {};
    const FideleData& f = m_fideles.at(index.row());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignment(index.column()));
    if (role == Qt::ToolTipRole)
        return core::format::plainToolTip(data(index, Qt::DisplayRole));
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case Numero:
        return f.id.value_or(QString());
    case Nom:
        return f.nom.value_or(QString());
    case Prenoms:
        return f.prenom.value_or(QString());
    case Profession:
        return f.profession.value_or(QString());
    case Responsabilite:
        return f.responsabilite.value_or(QString());
    case Telephone:
        return f.telephone.value_or(QString());
    default:
        break;
    }
    return {};
}

QVariant FidelesTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::ToolTipRole && section == Photo)
        return QStringLiteral("Photo du fidèle");
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignment(section));
    if (role != Qt::DisplayRole)
        return {};
    static const QStringList headings = {
        QStringLiteral("N°"),        QStringLiteral("Photo"),      QStringLiteral("Nom"),
        QStringLiteral("Prénoms"),   QStringLiteral("Profession"), QStringLiteral("Responsabilité"),
        QStringLiteral("Téléphone"), QStringLiteral("Actions"),
    };
    return section >= 0 && section < headings.size() ? QVariant(headings.at(section)) : QVariant();
}

FidelesHeader::FidelesHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setObjectName(QStringLiteral("fidelesHeader"));
    setSectionsClickable(true);
    setHighlightSections(false);
    setSortIndicatorShown(false);
}

void FidelesHeader::setSort(int column, bool ascending)
{
    m_column = column;
    m_ascending = ascending;
    viewport()->update();
}

QSize FidelesHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    size.setHeight(56);
    return size;
}

void FidelesHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    painter->fillRect(rect, QColor(0xFFE3F2FD));
    painter->setPen(QColor(0xFFE0E0E0));
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    const QString text = model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
    const QFont font = theme::font(theme::kMontserrat, 14, QFont::ExtraBold);
    painter->setFont(font);
    painter->setPen(QColor(0xFF1D1B20));
    const Qt::Alignment align = FidelesTableModel::alignment(logicalIndex);
    const bool sorted = logicalIndex == m_column && FidelesTableModel::isSortable(logicalIndex);
    constexpr int kArrow = 18;
    QRect textRect = rect.adjusted(12, 0, -12, 0);
    const int textWidth = QFontMetrics(font).horizontalAdvance(text);
    if (sorted) {
        // The arrow sits just after the label, as a data table shows it.
        int arrowX;
        if (align & Qt::AlignHCenter) {
            const int total = textWidth + 4 + kArrow;
            textRect.setLeft(rect.center().x() - total / 2);
            textRect.setWidth(textWidth);
            arrowX = textRect.right() + 4;
        } else {
            arrowX = textRect.left() + textWidth + 4;
        }
        const QPixmap arrow =
            theme::iconPixmap(m_ascending ? QStringLiteral("arrow_upward") : QStringLiteral("arrow_downward"),
                              kArrow, QColor(0xFF1D1B20), painter->device()->devicePixelRatioF());
        painter->drawPixmap(arrowX, rect.center().y() - kArrow / 2, arrow);
        painter->drawText(textRect,
                          int((align & Qt::AlignHCenter ? Qt::AlignLeft | Qt::AlignVCenter : align)), text);
    } else {
        painter->drawText(textRect, int(align),
                          QFontMetrics(font).elidedText(text, Qt::ElideRight, textRect.width()));
    }
    painter->restore();
}

} // namespace members
