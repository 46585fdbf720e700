/*
 * Shows the expense categories of the session church with a search field, a delete on each card
 * that has an id, and a dialog for adding one. State changes first and render() then rebuilds the
 * visible part from it, so the loading, failure, empty and card views are chosen in one place. The
 * church is read on the first turn of the event loop and a load follows if there is one. Adding
 * and deleting do not edit the list in place: they ask the backend for it again. Loads carry a
 * ticket, so that only the latest one may change the page. The Local family adds a wide look above
 * 600 px of window width and shows deletions as loading.
 */
#include "shared/expenses/ExpenseCategoryListPage.h"

#include "shared/PageKit.h"
#include "shared/expenses/ExpenseApi.h"

#include "core/AppContext.h"
#include "core/backend/ReplyReader.h"
#include "core/session/ChurchName.h"
#include "core/ui/AlertCard.h"
#include "core/ui/ConfirmAction.h"
#include "core/ui/Controls.h"
#include "core/ui/FieldIcon.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"
#include "core/ui/WrappingText.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace shared {

namespace theme = core::theme;

namespace {

// The add dialog's content: the entry form, sized from the window the dialog stands in each time
// the dialog places it, so that it follows the window while open.
class ExpenseCategoryDialogBox : public QWidget {
public:
    ExpenseCategoryDialogBox(QWidget* form, bool followsWindow)
        : QWidget(nullptr), m_form(form), m_followsWindow(followsWindow)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(form);
    }

    // Outside the Local family the height is the form's own and the width is the window's less 80,
    // held between 280 and 560: a 500 px window gives 420, a 1000 px one 560. In the Local family
    // both sides come from the window. At 1000 x 700 the width 920 is cut to 700 and the height
    // 652 to 450; at 600 x 700 the result is 520 wide and 80% of 700, so 560, high.
    QSize sizeHint() const override
    {
        // The dialog keeps 40 px from the window's sides and 24 px from its top and bottom.
        const QWidget* w = window();
        // Until the box stands inside a window it is its own window, whose size says nothing about
        // the room; 800 x 600 serves instead.
        const QSize room = w != this ? w->size() : QSize(800, 600);
        const int width = room.width() - 80;
        if (!m_followsWindow)
            return {qBound(280, width, 560), m_form->sizeHint().height()};
        if (room.width() > 600)
            return {qBound(500, width, 700), qBound(350, room.height() - 48, 450)};
        return {qMax(280, width), qMax(250, int(room.height() * 0.8))};
    }

private:
    QWidget* m_form;
    bool m_followsWindow;
};

bool isLocalCategoryList(const ExpenseCategoryListSetup& setup)
{
    return setup.family == Family::Local;
}

} // namespace

// Builds every widget before applyWidth() runs, because that call styles the bar, the search
// field, the empty view and the card column and then renders.
ExpenseCategoryListPage::ExpenseCategoryListPage(ExpenseCategoryListSetup setup, QWidget* parent)
    : QWidget(parent), m_setup(std::move(setup))
{
    setObjectName(m_setup.objectName);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("typesBar"));
    m_bar->setStyleSheet(QStringLiteral("#typesBar { background: %1; }").arg(theme::kBlueDark.name()));
    auto* barRow = new QHBoxLayout(m_bar);
    barRow->setContentsMargins(16, 0, 8, 0);
    m_title = core::ui::plainLabel(QStringLiteral("Types de Dépense"), QFont(), Qt::white, m_bar);
    barRow->addWidget(m_title, 1);
    if (!isLocalCategoryList(m_setup)) {
        auto* refresh = core::ui::roundIconButton(QStringLiteral("refresh"), Qt::white,
                                                  QStringLiteral("Actualiser"), m_bar);
        refresh->setObjectName(QStringLiteral("refreshButton"));
        refresh->setShortcut(QKeySequence(Qt::Key_F5));
        connect(refresh, &QToolButton::clicked, this, &ExpenseCategoryListPage::_chargerTypesDepense);
        barRow->addWidget(refresh);
    }
    column->addWidget(m_bar);

    m_searchController = new QLineEdit(this);
    m_searchController->setObjectName(QStringLiteral("searchField"));
    m_searchController->setPlaceholderText(QStringLiteral("Rechercher un type de dépense..."));
    m_searchController->setAccessibleName(m_searchController->placeholderText());
    m_searchController->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 1px solid %1;"
                                                     " border-radius: 12px; padding: 0 10px; }")
                                          .arg(theme::kGrey400.name()));
    core::ui::fieldIcon(m_searchController, theme::icon(QStringLiteral("search"), 22, theme::kBlueDark),
                        QLineEdit::LeadingPosition, QStringLiteral("Rechercher"));
    m_searchRow = new QHBoxLayout;
    m_searchRow->addWidget(m_searchController);
    column->addLayout(m_searchRow);
    // Searching filters the list already loaded and sends no request. Text typed during a load is
    // kept and applies once the answer is rendered.
    connect(m_searchController, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_searchText = text;
        render();
    });

    core::ui::LoadViewLook look;
    look.ringColor = theme::kBlueDark;
    look.failureFont = theme::font(theme::kRoboto, 16);
    look.failureStyle = core::ui::textColourStyle(theme::kFailure);
    look.failureMargins = QMargins(24, 0, 24, 0);
    look.retryButton = core::ui::retryIconButton({.background = theme::kBlueDark, .minimumHeight = 44});
    m_content = new core::ui::LoadView(look, this);
    m_content->loadingView()->setObjectName(QStringLiteral("loadingView"));
    connect(m_content, &core::ui::LoadView::retryRequested, this,
            &ExpenseCategoryListPage::_chargerTypesDepense);

    m_emptyAdd = core::ui::iconTextButton(
        m_setup.emptyAddText, QStringLiteral("add"),
        core::ui::IconTextLook{.background = theme::kBlueDark, .minimumHeight = 44}, this);
    m_emptyAdd->setObjectName(QStringLiteral("ajouterTypeButton"));
    connect(m_emptyAdd, &QPushButton::clicked, this, &ExpenseCategoryListPage::_navigateToAddTypeDepense);
    core::ui::EmptyStateLook emptyLook;
    emptyLook.icon = QStringLiteral("category");
    emptyLook.textColor = theme::kGrey600;
    // The view hands back its text label through the last argument, while the icon is fetched by
    // object name below; render() rewrites both.
    QWidget* emptyView = core::ui::emptyStateView(emptyLook, QString(), m_emptyAdd, m_content, &m_emptyText);
    m_emptyIcon = emptyView->findChild<QLabel*>(QStringLiteral("emptyIcon"));
    m_content->setEmpty(emptyView);

    auto* scroll = new QScrollArea(m_content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_cards = new QWidget(scroll);
    m_cards->setObjectName(QStringLiteral("typeCards"));
    m_cardColumn = new QVBoxLayout(m_cards);
    // The closing stretch keeps a few cards at the top. It must stay the last item: render()
    // clears everything before it and counts on it being there.
    m_cardColumn->addStretch(1);
    scroll->setWidget(m_cards);
    m_content->setContent(scroll);
    column->addWidget(m_content, 1);
    if (!isLocalCategoryList(m_setup)) {
        auto* bottom = core::ui::plainLabel(QStringLiteral("TAVIRO"),
                                            theme::font(theme::kPoppins, 14, QFont::Bold), Qt::white, this);
        bottom->setObjectName(QStringLiteral("bottomBar"));
        bottom->setAlignment(Qt::AlignCenter);
        bottom->setFixedHeight(48);
        bottom->setStyleSheet(
            QStringLiteral("#bottomBar { background: %1; color: white; }").arg(theme::kBlueDark.name()));
        column->addWidget(bottom);
        // Set only when the bar exists; resizeEvent() takes a null pointer as no height to leave
        // free.
        m_bottomBar = bottom;
    }

    // The button belongs to no layout, so that it can float over the cards; resizeEvent() places
    // it.
    m_fab = new QPushButton(this);
    m_fab->setObjectName(QStringLiteral("addTypeFab"));
    m_fab->setToolTip(QStringLiteral("Ajouter un nouveau type de dépense"));
    m_fab->setAccessibleName(m_fab->toolTip());
    m_fab->setIcon(theme::icon(QStringLiteral("add"), 28, Qt::white));
    m_fab->setIconSize(QSize(28, 28));
    m_fab->setFixedSize(56, 56);
    m_fab->setCursor(Qt::PointingHandCursor);
    m_fab->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: 28px; }"
                                        "QPushButton:hover { background: %2; }")
                             .arg(theme::kBlueDark.name(), theme::kBlue800.name()));
    connect(m_fab, &QPushButton::clicked, this, &ExpenseCategoryListPage::_navigateToAddTypeDepense);
    core::ui::keepClearOfSnackbars({m_fab});

    applyWidth();
    // Deferred so that the first load, or the message about a missing church, starts after
    // construction has ended. It is dropped if the page is destroyed before then.
    QTimer::singleShot(0, this, &ExpenseCategoryListPage::_recupererEgliseLocaleEtChargerTypesDepense);
}

void ExpenseCategoryListPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyWidth();
    // The floating button stands above the bottom bar.
    const int bottom = m_bottomBar ? m_bottomBar->height() : 0;
    // Keeps 16 px to the right and below. On a 400 x 700 page with the 48 px bottom bar, the 56 px
    // button goes to x = 400 - 56 - 16 = 328 and y = 700 - 48 - 56 - 16 = 580.
    m_fab->move(width() - m_fab->width() - 16, height() - bottom - m_fab->height() - 16);
    m_fab->raise();
}

// Applies the sizes of the narrow or wide look and does nothing while the look stays the same, so
// an ordinary resize does not rebuild the cards.
void ExpenseCategoryListPage::applyWidth()
{
    const bool wide = isLocalCategoryList(m_setup) && window() != this && window()->width() > 600;
    if (wide == m_wide)
        return;
    m_wide = wide;
    m_bar->setFixedHeight(wide ? 64 : 56);
    m_title->setFont(theme::font(theme::kPoppins, wide ? 24 : 20, QFont::Medium));
    m_searchController->setFont(theme::font(theme::kRoboto, wide ? 19 : 16));
    m_searchController->setFixedHeight(wide ? 58 : 50);
    const int side = wide ? 24 : 16;
    m_searchRow->setContentsMargins(side, wide ? 24 : 16, side, wide ? 12 : 8);
    m_cardColumn->setContentsMargins(side, 8, side, 8);
    m_cardColumn->setSpacing(wide ? 12 : 8);
    m_emptyText->setFont(theme::font(theme::kRoboto, wide ? 21 : 18));
    m_emptyAdd->setFont(theme::font(theme::kPoppins, wide ? 16 : 14, QFont::Medium));
    m_emptyAdd->setIconSize(wide ? QSize(24, 24) : QSize(20, 20));
    m_emptyAdd->setIcon(theme::icon(QStringLiteral("add"), wide ? 24 : 20, Qt::white));
    // Cards take their fonts, margins and icon sizes when they are built, so a change of look has
    // to build them again.
    render();
}

// Matches the search anywhere in the label, ignoring case: "loy" finds "Loyer". The search text is
// not trimmed, so a blank typed by the user must occur in the label as well.
QList<expenses::ExpenseCategory> ExpenseCategoryListPage::_filteredTypesDepense() const
{
    if (m_searchText.isEmpty())
        return m_typesDepense;
    const QString search = m_searchText.toLower();
    QList<expenses::ExpenseCategory> passing;
    for (const expenses::ExpenseCategory& type : m_typesDepense) {
        // A category without a text label counts as empty here and matches no search, even though
        // its card shows the setup's wording for an unknown label.
        if (type.libelle.value_or(QString()).toLower().contains(search))
            passing.append(type);
    }
    return passing;
}

// Makes the card in the look in place at this moment; the caller puts it into the column.
QWidget* ExpenseCategoryListPage::buildCard(const expenses::ExpenseCategory& type, QWidget* parent)
{
    const bool wide = m_wide.value_or(false);
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("typeCard"));
    card->setStyleSheet(QStringLiteral("#typeCard { background: white; border-radius: 12px;"
                                       " border: 1px solid %1; }")
                            .arg(theme::kDivider.name()));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(wide ? 20 : 16, wide ? 14 : 10, 8, wide ? 14 : 10);
    row->setSpacing(wide ? 16 : 6);
    auto* glyph = new QLabel(card);
    glyph->setPixmap(
        theme::iconPixmap(QStringLiteral("label"), wide ? 30 : 24, theme::kBlueDark, devicePixelRatioF()));
    row->addWidget(glyph);
    // A long name wraps inside the card: the delete beside it stays in the window.
    auto* name = core::ui::cardText(type.libelle.value_or(m_setup.unknownLibelle),
                                    theme::font(theme::kRoboto, wide ? 20 : 17, QFont::Medium),
                                    theme::kGrey900, 0, card);
    name->setObjectName(QStringLiteral("typeLibelle"));
    row->addWidget(name, 1);
    // A category without an id cannot be named to the backend: it offers no delete.
    const std::optional<QString>& id = type.id;
    if (!id || id->isEmpty())
        return card;
    auto* remove = core::ui::roundIconButton(QStringLiteral("delete"), theme::kRed,
                                             QStringLiteral("Supprimer ce type de dépense"), card);
    remove->setObjectName(QStringLiteral("supprimerType"));
    // Told apart from the deletes of the other rows by the type it deletes.
    remove->setAccessibleDescription(type.libelle.value_or(m_setup.unknownLibelle));
    if (wide) {
        remove->setFixedSize(48, 48);
        remove->setIconSize(QSize(30, 30));
        remove->setIcon(theme::icon(QStringLiteral("delete"), 30, theme::kRed));
    }
    // The id is copied into the handler: the category passed in belongs to render()'s local list,
    // which is gone by the time of a click.
    connect(remove, &QToolButton::clicked, this, [this, id = *id] { _supprimerTypeDepense(id); });
    row->addWidget(remove);
    return card;
}

// Rebuilds the view from the page's state, with a fixed priority: busy, then failed, then empty,
// then cards. Whoever changes the list, the search, the error or a busy flag must call it
// afterwards.
void ExpenseCategoryListPage::render()
{
    // Taking an item out of a layout frees neither the item nor its widget, so both are deleted.
    // This happens at once: no pointer to a card may be kept across a render.
    while (m_cardColumn->count() > 1) {
        QLayoutItem* item = m_cardColumn->takeAt(0);
        delete item->widget();
        delete item;
    }
    // The cards are already gone here, so no delete can be clicked behind the progress ring.
    if (isBusy()) {
        m_content->showLoading();
        return;
    }
    // A failed load is no empty list.
    if (m_loadError) {
        m_content->showFailure(*m_loadError);
        return;
    }
    const QList<expenses::ExpenseCategory> shown = _filteredTypesDepense();
    if (shown.isEmpty()) {
        // Two cases look alike in the filtered list: a search that matches nothing and a church
        // without categories. The first quotes the search and hides the add button, the second
        // offers it.
        const bool searching = !m_searchText.isEmpty();
        m_emptyText->setText(searching ? m_setup.noResultText.arg(m_searchText) : m_setup.emptyText);
        m_emptyIcon->setPixmap(
            theme::iconPixmap(searching ? m_setup.noResultIcon : QStringLiteral("category"),
                              m_wide.value_or(false) ? 100 : 80, theme::kGrey400, devicePixelRatioF()));
        m_emptyAdd->setVisible(!searching);
        m_content->showEmpty();
        return;
    }
    // Inserting by rising index keeps the backend's order and leaves the stretch last: three cards
    // take places 0, 1 and 2, and the stretch moves to 3.
    int at = 0;
    for (const expenses::ExpenseCategory& type : shown)
        m_cardColumn->insertWidget(at++, buildCard(type, m_cards));
    m_content->showContent();
}

void ExpenseCategoryListPage::setDeleting(bool deleting)
{
    // Outside the Local family the flag stays false, so the list remains in view while a deletion
    // is under way.
    m_deleting = deleting && isLocalCategoryList(m_setup);
    render();
}

void ExpenseCategoryListPage::_recupererEgliseLocaleEtChargerTypesDepense()
{
    m_egliseLocale = core::SessionChurch::current().name();
    if (m_egliseLocale) {
        _chargerTypesDepense();
        return;
    }
    // No request is made without a church. The error and the loading flag are cleared so that
    // render() does not leave a ring or an old failure on the page.
    _showSnackBar(m_setup.noChurchText, theme::kRed);
    m_loadError.reset();
    m_isLoading = false;
    render();
}

// Serves the first load, the refresh button, the retry and the reload after a write. Outside the
// Local family the old list is dropped at once; the Local family keeps it until the answer
// arrives.
void ExpenseCategoryListPage::_chargerTypesDepense()
{
    if (!isLocalCategoryList(m_setup))
        m_typesDepense.clear();
    if (!m_egliseLocale) {
        m_load.cancel();
        if (!m_setup.loadWithoutChurchText.isEmpty())
            _showSnackBar(m_setup.loadWithoutChurchText, theme::kRed);
        m_isLoading = false;
        render();
        return;
    }
    // Each load gets its own ticket. If a refresh starts load 2 while load 1 is still out, the
    // answer to load 1 fails the ticket check below and changes nothing; the page stays loading
    // until load 2 answers.
    const quint64 ticket = m_load.start();
    m_isLoading = true;
    // An error from an earlier load may still be stored here; it stays hidden because render()
    // looks at the busy state first.
    render();
    QPointer<ExpenseCategoryListPage> self(this);
    expenses::listCategories(m_setup.listPath, *m_egliseLocale, this, [self, ticket](const auto& read) {
        // A load started since then answers for the page.
        if (!self || !self->m_load.finish(ticket))
            return;
        // A failure is told in a snackbar and stays on the page with "Réessayer"; the categories of
        // an earlier load are not kept as if they were current.
        std::optional<QString> failure;
        const std::optional<QString>& notListText = self->m_setup.notListText;
        if (!read) {
            const auto pageText = [self](const core::Problem& p) { return self->loadFailureText(p); };
            const core::FailureTexts texts{
                .general = self->m_setup.loadRefusedText,
                .messageForm = core::MessageForm::TextOnly,
                // An answer that is no list has words of its own on some pages.
                .shape =
                    [pageText, notListText](const core::Problem& p) {
                        // A `types_depense` that is present but no list takes the setup's own
                        // words if it has them; any other shape problem goes to the page's
                        // loadFailureText().
                        return p.shapeFault == core::ShapeFault::ListNotAList && notListText ? *notListText
                                                                                             : pageText(p);
                    },
                .otherwise = pageText,
            };
            failure = texts.text(read.problem());
        } else if (read.value().categories) {
            // A successful answer has three outcomes: a list replaces the old one, even when
            // empty; a missing or null list is a failure if the setup has words for it; otherwise
            // it counts as no categories.
            self->m_typesDepense = *read.value().categories;
        } else if (notListText) {
            failure = notListText;
        } else {
            self->m_typesDepense.clear();
        }
        // Assigned on success too, which clears the error of an earlier load.
        self->m_loadError = failure;
        if (failure) {
            self->m_typesDepense.clear();
            self->_showSnackBar(*failure, theme::kRed);
        }
        // Must come before the render, which would otherwise show the loading view again.
        self->m_isLoading = false;
        self->render();
    });
}

// Asks for confirmation first and sends the request from the alert's answer. The Local family
// needs the church for the request and stops before asking when there is none.
void ExpenseCategoryListPage::_supprimerTypeDepense(const QString& id)
{
    if (isLocalCategoryList(m_setup) && !m_egliseLocale) {
        _showSnackBar(m_setup.deleteWithoutChurchText, theme::kRed);
        return;
    }
    core::ui::AlertSpec alert = plainDeleteConfirmation(m_setup.confirmText);
    if (m_setup.confirmFilled) {
        core::ui::AlertAction& supprimer = alert.actions.last();
        supprimer.filled = true;
        // The fill takes over the action's text colour, so it must be copied before that colour is
        // set to white on the next line; the other way round would give white on white.
        supprimer.fill = supprimer.color;
        supprimer.color = Qt::white;
    }
    QPointer<ExpenseCategoryListPage> self(this);
    // Closing the alert without an answer gives no result and counts as a refusal, just like
    // false. The page may also be gone by then, hence the guarded pointer.
    core::ui::showAlert(this, alert, [self, id](const std::optional<QVariant>& result) {
        if (!self || !result || !result->toBool())
            return;
        self->setDeleting(true);
        // Only the Local family sends the church along; elsewhere the request carries the id
        // alone.
        const std::optional<QString> church =
            isLocalCategoryList(self->m_setup) ? self->m_egliseLocale : std::optional<QString>();
        // These handlers use the page without checking it, because the reply below checks that it
        // still exists before it passes them on. A new caller has to do the same.
        const core::ui::WriteSteps<ActionReply> steps{
            .succeeded =
                [self](const ActionReply& reply) {
                    self->_showSnackBar(
                        reply.message.value_or(QStringLiteral("Type de dépense supprimé avec succès.")),
                        theme::kGreen);
                    // The list is fetched again instead of removing the card, so the page shows
                    // what the backend now holds.
                    self->_chargerTypesDepense();
                },
            .failureText =
                [self](const core::Problem& problem) {
                    const core::FailureTexts texts{
                        .general = QStringLiteral("Échec de la suppression du type de dépense."),
                        .messageForm = core::MessageForm::TextOnly,
                        .otherwise = [self](const core::Problem& p) { return self->deleteFailureText(p); },
                    };
                    return texts.text(problem);
                },
            .sayFailure = [self](const QString& text,
                                 const core::Problem&) { self->_showSnackBar(text, theme::kRed); },
            .reload = [self] { self->_chargerTypesDepense(); },
        };
        expenses::deleteCategory(self->m_setup.deletePath, id, church, self,
                                 [self, steps](const core::Outcome<ActionReply>& read) {
                                     if (!self)
                                         return;
                                     // Ends the deleting state before the outcome is reported, so
                                     // that the reload which may follow starts from a page that is
                                     // only loading.
                                     self->setDeleting(false);
                                     core::ui::reportWrite(read, steps);
                                 });
    });
}

void ExpenseCategoryListPage::_navigateToAddTypeDepense()
{
    // The box has no parent of its own and is handed to the dialog below; the form inside comes
    // from the concrete page through makeEntryForm().
    auto* box = new ExpenseCategoryDialogBox(makeEntryForm(), isLocalCategoryList(m_setup));
    QPointer<ExpenseCategoryListPage> self(this);
    // One reload serves two cases: a save that succeeded, and a write whose result is uncertain,
    // after which the category may or may not exist. It does nothing if the page has gone.
    const auto reload = [self] {
        if (self)
            self->_chargerTypesDepense();
    };
    core::ui::OverlayDialog::show(this, box, {.reloadAfterUncertainWrite = reload},
                                  [reload](const std::optional<QVariant>& result) {
                                      // The entry form finishes with true only after a successful
                                      // save. Cancelling gives false and a dismissal may give no
                                      // result; neither costs a request.
                                      if (result && result->toBool())
                                          reload();
                                  });
}

// The colour and the 3000 ms apply to the Local family only; elsewhere the toolkit's plain
// snackbar shows the message and the colour is ignored.
void ExpenseCategoryListPage::_showSnackBar(const QString& message, const QColor& colour)
{
    if (!isLocalCategoryList(m_setup))
        core::ui::showSnackbar(this, core::ui::plainSnackbar(message));
    else
        core::ui::showSnackbar(this, core::ui::plainSnackbar(message, colour, 3000));
}

} // namespace shared
