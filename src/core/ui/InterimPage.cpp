/*
 * Builds a placeholder page: an icon, the given title and a fixed French notice, stacked in the
 * centre. Everything is set up in the constructor, and the labels are children of the page, so
 * they are destroyed with it.
 */
#include "core/ui/InterimPage.h"

#include "core/ui/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace core::ui {

InterimPage::InterimPage(const QString& title, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    layout->setSpacing(12);
    auto* icon = new QLabel(this);
    // The pixmap is made for the pixel ratio at construction and is not redrawn if that ratio
    // changes later.
    icon->setPixmap(
        theme::iconPixmap(QStringLiteral("construction"), 64, theme::kGrey500, devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("interimTitle"));
    // Plain text keeps a title that holds markup characters from being read as rich text.
    heading->setTextFormat(Qt::PlainText);
    heading->setAlignment(Qt::AlignCenter);
    heading->setFont(theme::font(theme::kPoppins, 20, QFont::DemiBold));
    heading->setStyleSheet(theme::sheet(QStringLiteral("color: $grey800;")));
    layout->addWidget(heading);
    auto* note = new QLabel(QStringLiteral("Cette page arrive bientôt."), this);
    note->setTextFormat(Qt::PlainText);
    note->setAlignment(Qt::AlignCenter);
    note->setFont(theme::font(theme::kPoppins, 15));
    note->setStyleSheet(theme::sheet(QStringLiteral("color: $grey600;")));
    layout->addWidget(note);
}

} // namespace core::ui
