/*
 * Frames the youth forms and pages: a titled sheet around a form, shown as an overlay dialog, and
 * a scroll area that fills a page. openFormDialog has formDialogCard build the sheet, then adds
 * the form and a closing link to the column it got back. The outcome reaches the caller as one
 * bool, where true means its list should be read again.
 */
#include "youth/YouthUi.h"

#include "core/ui/Controls.h"
#include "core/ui/DialogCard.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/Theme.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace youth {

core::ui::DialogCard* formDialogCard(const QString& title, QVBoxLayout** column)
{
    namespace theme = core::theme;
    auto* card = new core::ui::DialogCard(24, core::theme::kSurfaceContainerLow);
    card->setObjectName(QStringLiteral("formDialog"));
    *column = new QVBoxLayout(card);
    (*column)->setContentsMargins(24, 24, 24, 12);
    (*column)->setSpacing(12);
    auto* heading = core::ui::plainLabel(title, core::theme::font(core::theme::kPoppins, 22, QFont::DemiBold),
                                         core::theme::kOnSurface, card);
    heading->setObjectName(QStringLiteral("formDialogTitle"));
    (*column)->addWidget(heading);
    return card;
}

void openFormDialog(QWidget* from, const QString& title, QWidget* form, std::function<void(bool saved)> done)
{
    namespace theme = core::theme;
    QVBoxLayout* column = nullptr;
    core::ui::DialogCard* card = formDialogCard(title, &column);
    // The form itself fills a box of 40 % by 80 % of the window, with no margin of its own.
    const QWidget* window = from->window();
    form->setParent(card);
    // The 120 pixels come off because title, link and margins share the sheet with the form: a
    // window of 1000 by 900 gives 400 by 600 (720 - 120). On a small window the form stays at
    // least 320 wide and 180 high.
    form->setFixedSize(qMax(320, int(window->width() * 0.4)), qMax(300, int(window->height() * 0.8)) - 120);
    column->addWidget(form);
    auto* close = core::ui::linkButton(QStringLiteral("Fermer"),
                                       core::theme::font(core::theme::kPoppins, 14, QFont::Medium),
                                       core::theme::kPrimary, card);
    close->setObjectName(QStringLiteral("closeFormDialog"));
    QObject::connect(close, &QPushButton::clicked, card, [card] {
        if (auto* dialog = core::ui::OverlayDialog::of(card))
            dialog->finish(false);
    });
    column->addWidget(close, 0, Qt::AlignRight);
    core::ui::DialogOptions options;
    options.barrierDismissible = true;
    // A save that may have been stored all the same counts as one: the list is read again.
    options.reloadAfterUncertainWrite = [done] { done(true); };
    // The reload callback above holds its own copy of `done`, so moving it here leaves that one
    // usable.
    core::ui::OverlayDialog::show(from, card, options,
                                  [done = std::move(done)](const std::optional<QVariant>& result) {
                                      // No result, false, or a value of another type all count as
                                      // not saved; without the type check a number such as 1 would
                                      // convert to true.
                                      done(result && result->typeId() == QMetaType::Bool && result->toBool());
                                  });
}

QScrollArea* pageScrollArea(QWidget* page)
{
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width; at a fixed width, whatever stuck out would have no
    // bar to reach it.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(core::ui::transparentScrollAreaStyle());
    outer->addWidget(scroll);
    return scroll;
}

} // namespace youth
