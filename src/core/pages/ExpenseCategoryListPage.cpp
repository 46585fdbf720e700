/*
 * Shows the expense types of the session's church as searchable cards, and lets the user add or
 * delete one. The types are kept in m_typesDepense as the JSON objects the backend sent. render()
 * alone turns that list, the search text and the loading flag into one of three stacked views. The
 * church is looked up first, from the event loop after construction, and the list request then
 * names it. A confirmed deletion and an entry form that closes with true both end in a fresh load,
 * not in an edit of the local list. Texts, request paths and behaviour switches come from m_setup.
 */
#include "core/pages/ExpenseCategoryListPage.h"

#include "core/pages/PageKit.h"

#include "core/AppContext.h"
#include "core/backend/Json.h"
#include "core/backend/ReplyReader.h"
#include "core/ui/AlertCard.h"
#include "core/ui/Controls.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/Progress.h"
#include "core/ui/Theme.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace core::pages {

namespace theme = core::theme;

namespace {

const QColor kTypesBlue = QColor(0xFF1976D2);

// A list reply read: the categories when it succeeded, and its message.
using CategoryListRead = std::pair<std::optional<QList<QJsonObject>>, std::optional<QString>>;

// A missing or non-string libelle reads as an empty string, so such a type matches no search text,
// yet it is still listed while the search field is empty.
QString typeLibelle(const QJsonObject& type)
{
    const QJsonValue libelle = type.value(QStringLiteral("libelle"));
    return libelle.isString() ? libelle.toString() : QString();
}

} // namespace

ExpenseCategoryListPage::ExpenseCategoryListPage(ExpenseCategoryListSetup setup, QWidget* parent)
    : QWidget(parent), m_setup(std::move(setup))
{
    setObjectName(m_setup.objectName);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("typesBar"));
    bar->setFixedHeight(56);
    bar->setStyleSheet(QStringLiteral("#typesBar { background: #1976D2; }"));
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 0, 16, 0);
    barRow->addWidget(core::ui::plainLabel(QStringLiteral("Types de Dépense"),
                                           theme::font(theme::kPoppins, 20, QFont::Medium), Qt::white, bar));
    column->addWidget(bar);

    m_searchController = new QLineEdit(this);
    m_searchController->setObjectName(QStringLiteral("searchField"));
    m_searchController->setPlaceholderText(QStringLiteral("Rechercher un type de dépense..."));
    m_searchController->setAccessibleName(m_searchController->placeholderText());
    m_searchController->setFont(theme::font(theme::kRoboto, 16));
    m_searchController->setFixedHeight(50);
    m_searchController->setStyleSheet(
        QStringLiteral("QLineEdit { background: white; border: 1px solid #BDBDBD;"
                       " border-radius: 12px; padding: 0 10px; }"));
    m_searchController->addAction(theme::icon(QStringLiteral("search"), 22, kTypesBlue),
                                  QLineEdit::LeadingPosition);
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(16, 16, 16, 8);
    searchRow->addWidget(m_searchController);
    column->addLayout(searchRow);
    // Filtering is local: each change of the text rebuilds the cards from m_typesDepense and sends
    // no request.
    connect(m_searchController, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_searchText = text;
        render();
    });

    // render() picks the views by index, so they must be added in this order: 0 loading, 1 empty,
    // 2 cards.
    m_content = new QStackedWidget(this);
    auto* loading = new QWidget(m_content);
    auto* loadingRow = new QVBoxLayout(loading);
    loadingRow->addWidget(new core::ui::CircularProgress(kTypesBlue, 4, 36, loading), 0, Qt::AlignCenter);
    loading->setObjectName(QStringLiteral("loadingView"));
    m_content->addWidget(loading);

    // One button serves the empty view for the page's whole life; render() only shows or hides it.
    // The view's text is left empty here because it depends on whether a search is active, and
    // render() sets it through m_emptyText.
    m_emptyAdd =
        core::ui::iconTextButton(m_setup.emptyAddText, QStringLiteral("add"),
                                 core::ui::IconTextLook{.background = kTypesBlue, .minimumHeight = 44}, this);
    m_emptyAdd->setObjectName(QStringLiteral("ajouterTypeButton"));
    connect(m_emptyAdd, &QPushButton::clicked, this, &ExpenseCategoryListPage::_navigateToAddTypeDepense);
    core::ui::EmptyStateLook emptyLook;
    emptyLook.icon = QStringLiteral("category");
    emptyLook.font = theme::font(theme::kRoboto, 18);
    emptyLook.textColor = theme::kGrey600;
    m_content->addWidget(core::ui::emptyStateView(emptyLook, QString(), m_emptyAdd, m_content, &m_emptyText));

    auto* scroll = new QScrollArea(m_content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_cards = new QWidget(scroll);
    m_cards->setObjectName(QStringLiteral("typeCards"));
    m_cardColumn = new QVBoxLayout(m_cards);
    // The bottom margin of 88 lets the last card scroll clear of the floating button: the button
    // is 56 high and sits 16 above the page's edge, which leaves 16 between the two.
    m_cardColumn->setContentsMargins(16, 8, 16, 88);
    m_cardColumn->setSpacing(8);
    // The stretch keeps a short list at the top. It must stay the last item, because render()
    // removes everything before it and inserts cards in front of it.
    m_cardColumn->addStretch(1);
    scroll->setWidget(m_cards);
    m_content->addWidget(scroll);
    column->addWidget(m_content, 1);

    // This button belongs to no layout, so that it can float over the stack; resizeEvent() places
    // it.
    m_fab = new QPushButton(this);
    m_fab->setObjectName(QStringLiteral("addTypeFab"));
    m_fab->setToolTip(QStringLiteral("Ajouter un nouveau type de dépense"));
    m_fab->setAccessibleName(m_fab->toolTip());
    m_fab->setIcon(theme::icon(QStringLiteral("add"), 28, Qt::white));
    m_fab->setIconSize(QSize(28, 28));
    m_fab->setFixedSize(56, 56);
    m_fab->setCursor(Qt::PointingHandCursor);
    m_fab->setStyleSheet(
        QStringLiteral("QPushButton { background: #1976D2; border: none; border-radius: 28px; }"
                       "QPushButton:hover { background: #1565C0; }"));
    connect(m_fab, &QPushButton::clicked, this, &ExpenseCategoryListPage::_navigateToAddTypeDepense);

    render();
    // The first load waits until the constructor has returned and control is back in the event
    // loop. The page is the timer's context, so nothing is called if it is deleted before that.
    QTimer::singleShot(0, this, &ExpenseCategoryListPage::_recupererEgliseLocaleEtChargerTypesDepense);
}

void ExpenseCategoryListPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Keeps the button 16 from the right and lower edges: on a page 400 wide its left edge is at
    // 400 - 56 - 16 = 328.
    m_fab->move(width() - m_fab->width() - 16, height() - m_fab->height() - 16);
    m_fab->raise();
}

// Keeps the list's order and ignores case by lowering both sides. The search text is not trimmed,
// so a single space matches only names that contain a space.
QList<QJsonObject> ExpenseCategoryListPage::_filteredTypesDepense() const
{
    if (m_searchText.isEmpty())
        return m_typesDepense;
    const QString search = m_searchText.toLower();
    QList<QJsonObject> passing;
    for (const QJsonObject& type : m_typesDepense) {
        if (typeLibelle(type).toLower().contains(search))
            passing.append(type);
    }
    return passing;
}

// The card is owned by `parent`, and the caller puts it in a layout. It keeps the type's id rather
// than its position, so the delete button does not depend on the order of the list or on the
// filter.
QWidget* ExpenseCategoryListPage::buildCard(const QJsonObject& type, QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("typeCard"));
    card->setStyleSheet(QStringLiteral("#typeCard { background: white; border-radius: 12px;"
                                       " border: 1px solid #E0E0E0; }"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 10, 8, 10);
    auto* glyph = new QLabel(card);
    glyph->setPixmap(theme::iconPixmap(QStringLiteral("label"), 24, kTypesBlue, devicePixelRatioF()));
    row->addWidget(glyph);
    // The raw value is tested here instead of calling typeLibelle(), to tell a missing name from
    // an empty one: the first shows unknownLibelle, the second stays empty.
    const QJsonValue libelle = type.value(QStringLiteral("libelle"));
    auto* name =
        core::ui::plainLabel(libelle.isString() ? libelle.toString() : m_setup.unknownLibelle,
                             theme::font(theme::kRoboto, 17, QFont::Medium), QColor(0xFF212121), card);
    name->setObjectName(QStringLiteral("typeLibelle"));
    row->addWidget(name, 1);
    auto* remove = core::ui::roundIconButton(QStringLiteral("delete"), theme::kRed,
                                             QStringLiteral("Supprimer ce type de dépense"), card);
    remove->setObjectName(QStringLiteral("supprimerType"));
    const QJsonValue id = type.value(QStringLiteral("id"));
    // The id is captured as the JSON value it arrived as and turned into text only on a click. An
    // id that is missing, null or has no text form ends in a message, and no deletion is started.
    connect(remove, &QToolButton::clicked, this, [this, id] {
        const std::optional<QString> text = core::textForm(id);
        if (id.isUndefined() || id.isNull() || !text) {
            showPlainSnackBar(this, QStringLiteral("ID du type de dépense introuvable pour la suppression."));
            return;
        }
        _supprimerTypeDepense(*text);
    });
    row->addWidget(remove);
    return card;
}

// Rebuilds the view from the current state. The old cards go in every case, also while loading, so
// no delete button of an earlier list remains during a request.
void ExpenseCategoryListPage::render()
{
    // Stops at one item, the trailing stretch. takeAt() gives up the layout item but does not
    // delete its widget, so both are deleted here.
    while (m_cardColumn->count() > 1) {
        QLayoutItem* item = m_cardColumn->takeAt(0);
        delete item->widget();
        delete item;
    }
    if (m_isLoading) {
        m_content->setCurrentIndex(0);
        return;
    }
    const QList<QJsonObject> shown = _filteredTypesDepense();
    if (shown.isEmpty()) {
        // An empty list and a search without matches share this view. The add button is offered
        // only in the first case.
        m_emptyText->setText(m_searchText.isEmpty() ? m_setup.emptyText : m_setup.noResultText(m_searchText));
        m_emptyAdd->setVisible(m_searchText.isEmpty());
        m_content->setCurrentIndex(1);
        return;
    }
    int at = 0;
    // The rising index puts the cards in list order, ahead of the stretch.
    for (const QJsonObject& type : shown)
        m_cardColumn->insertWidget(at++, buildCard(type, m_cards));
    m_content->setCurrentIndex(2);
}

// Sets the flag and redraws in one step. Passing false is also what brings newly stored types on
// screen, so they must be stored before the call.
void ExpenseCategoryListPage::setBusy(bool busy)
{
    m_isLoading = busy;
    render();
}

// Stores the church that later loads and deletions use. Without one no request is sent, and the
// page leaves the loading view with a message.
void ExpenseCategoryListPage::_recupererEgliseLocaleEtChargerTypesDepense()
{
    m_egliseLocale = sessionChurch();
    if (m_egliseLocale) {
        _chargerTypesDepense();
        return;
    }
    _showSnackBar(m_setup.noChurchText, theme::kRed);
    setBusy(false);
}

void ExpenseCategoryListPage::_chargerTypesDepense()
{
    // With emptyBeforeLoad, a load that fails ends in the empty view; without it, the types of the
    // previous load are shown again after the failure.
    if (m_setup.emptyBeforeLoad)
        m_typesDepense.clear();
    // The first load has checked the church already, so this case concerns reloads, such as the
    // one after the entry form. An empty loadWithoutChurchText means that no message is shown.
    if (!m_egliseLocale) {
        if (!m_setup.loadWithoutChurchText.isEmpty())
            _showSnackBar(m_setup.loadWithoutChurchText, theme::kRed);
        setBusy(false);
        return;
    }
    setBusy(true);
    const QByteArray body =
        core::JsonObjectWriter().add(QStringLiteral("eglise_locale"), *m_egliseLocale).toJson();
    QPointer<ExpenseCategoryListPage> self(this);
    core::app().backend->postJson(m_setup.listPath, body, this, [self](const core::Reply& reply) {
        if (!self)
            return;
        // Both steps must succeed before the `success` field counts: the reply has to read as an
        // object, and its message has to be readable. A failure of either becomes the problem
        // given to loadFailureText.
        const auto read = core::readObject(reply).then([&](const QJsonObject& object) {
            return replyMessage(reply, object).then([&](const std::optional<QString>& message) {
                const QJsonValue list = object.value(QStringLiteral("types_depense"));
                const bool success = core::isJsonTrue(object.value(QStringLiteral("success")));
                // The order of these cases matters when success is true but there is no list. A
                // set notListText turns that into a refusal with this text. Otherwise a missing or
                // null list counts as empty, while another type, such as a string, is a shape
                // problem.
                if (success && !list.isArray() && self->m_setup.notListText)
                    return core::Outcome<CategoryListRead>(
                        CategoryListRead{std::nullopt, self->m_setup.notListText});
                if (success && !list.isArray() && !list.isUndefined() && !list.isNull())
                    return core::Outcome<CategoryListRead>(
                        core::shapeProblem(reply, QStringLiteral("« types_depense » n'est pas une liste")));
                // Stays without a value when the backend refuses, which is how a refusal is told
                // from a successful but empty list.
                std::optional<QList<QJsonObject>> types;
                if (success) {
                    types.emplace();
                    // An element that is not an object becomes an empty one: its card shows
                    // unknownLibelle, and its delete button reports a missing id.
                    for (const QJsonValue& element : list.toArray())
                        types->append(element.toObject());
                }
                return core::Outcome<CategoryListRead>(CategoryListRead{types, message});
            });
        });
        if (!read)
            self->_showSnackBar(self->m_setup.loadFailureText(read.problem()), theme::kRed);
        else if (read.value().first)
            self->m_typesDepense = *read.value().first;
        else
            self->_showSnackBar(read.value().second.value_or(self->m_setup.loadRefusedText), theme::kRed);
        // Comes after the list is stored, since this call draws it, and it runs for failures too,
        // so the loading view always ends.
        self->setBusy(false);
    });
}

void ExpenseCategoryListPage::_supprimerTypeDepense(const QString& id)
{
    // Checked before the user is asked. The alert's callback dereferences m_egliseLocale under the
    // same switch and relies on this test.
    if (m_setup.deleteNamesChurch && !m_egliseLocale) {
        _showSnackBar(m_setup.deleteWithoutChurchText, theme::kRed);
        return;
    }
    core::ui::AlertSpec alert;
    alert.title = QStringLiteral("Confirmer la suppression");
    alert.message = m_setup.confirmText;
    alert.actions = redDeleteActions();
    QPointer<ExpenseCategoryListPage> self(this);
    // An alert closed without a result and one answered with false are treated alike: nothing is
    // sent.
    core::ui::showAlert(this, alert, [self, id](const std::optional<QVariant>& result) {
        if (!self || !result || !result->toBool())
            return;
        self->setBusy(true);
        core::JsonObjectWriter writer;
        writer.add(QStringLiteral("id_type_depense"), id);
        if (self->m_setup.deleteNamesChurch)
            writer.add(QStringLiteral("eglise_locale"), *self->m_egliseLocale);
        const QByteArray body = writer.toJson();
        core::app().backend->postJson(self->m_setup.deletePath, body, self, [self](const core::Reply& reply) {
            if (!self)
                return;
            const auto read = core::readObject(reply).then([&](const QJsonObject& object) {
                return replyMessage(reply, object).then([&](const std::optional<QString>& message) {
                    return core::Outcome<std::pair<bool, std::optional<QString>>>(
                        std::pair{core::isJsonTrue(object.value(QStringLiteral("success"))), message});
                });
            });
            // Ends the loading view for every outcome. After a success the reload below turns it
            // on again.
            self->setBusy(false);
            if (!read) {
                self->_showSnackBar(self->m_setup.deleteFailureText(read.problem()), theme::kRed);
            } else if (read.value().first) {
                self->_showSnackBar(
                    read.value().second.value_or(QStringLiteral("Type de dépense supprimé avec succès.")),
                    theme::kGreen);
                self->_chargerTypesDepense();
            } else {
                self->_showSnackBar(read.value().second.value_or(
                                        QStringLiteral("Échec de la suppression du type de dépense.")),
                                    theme::kRed);
            }
        });
    });
}

void ExpenseCategoryListPage::_navigateToAddTypeDepense()
{
    QWidget* form = m_setup.makeEntryForm();
    const QSize window = this->window()->size();
    // A window of 1000 by 800 gives a form of 600 by 400. A narrow one of 360 by 640 gives 324 by
    // 320. In a narrow window only 300 high, the 80 % limit of 240 wins over the minimum of 250,
    // so the form still fits.
    if (window.width() > 600)
        form->setFixedSize(std::clamp(int(window.width() * 0.6), 500, 700),
                           std::clamp(int(window.height() * 0.5), 350, 450));
    else
        form->setFixedSize(std::max(280, int(window.width() * 0.9)),
                           std::min(std::max(250, int(window.height() * 0.5)), int(window.height() * 0.8)));
    QPointer<ExpenseCategoryListPage> self(this);
    // Only a result that reads as true reloads the list; closing the form in another way leaves
    // the page as it was.
    core::ui::OverlayDialog::show(this, form, {}, [self](const std::optional<QVariant>& result) {
        if (self && result && result->toBool())
            self->_chargerTypesDepense();
    });
}

void ExpenseCategoryListPage::_showSnackBar(const QString& message, const QColor& colour)
{
    // With defaultSnackbars the colour chosen by the caller is dropped, so errors and successes
    // are shown in the same look.
    if (m_setup.defaultSnackbars)
        showPlainSnackBar(this, message);
    else
        showPlainSnackBar(this, message, colour, 3000);
}

} // namespace core::pages
