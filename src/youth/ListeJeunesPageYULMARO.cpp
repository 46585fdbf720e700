/*
 * Shows the youth register of the session church as one page: a bar, a filter card and a LoadView
 * that switches between skeleton, error, table and two empty states. A load runs from _fetchJeunes
 * through a ticketed request to _applyListeJeunes, which hands the rows to m_query. The filters
 * and the pager change m_query in memory and go through _updateJeunesOnPage, which redraws the
 * table and calls refresh to pick the view. A successful add, change or delete starts a new load
 * rather than editing the rows held. The widgets must be built before the first refresh, which
 * reads them.
 */
#include "youth/ListeJeunesPageYULMARO.h"

#include "youth/JeunesReport.h"
#include "youth/JeunesTable.h"
#include "youth/ModifierJeuneFormContent.h"
#include "youth/SaisieFideleFormContent.h"
#include "youth/YouthApi.h"
#include "youth/YouthUi.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/FailureEntries.h"
#include "core/backend/ReplyReader.h"
#include "core/session/ChurchName.h"
#include "core/ui/ChoiceField.h"
#include "core/ui/ConfirmAction.h"
#include "core/ui/Controls.h"
#include "core/ui/FadeIn.h"
#include "core/ui/FieldIcon.h"
#include "core/ui/NetworkImage.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"
#include "core/ui/Timing.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace youth {

namespace theme = core::theme;

namespace {

// Shown when the session names no church, both at the first load and when _fetchJeunes is called
// again by a button; no request goes out in either case.
const QString kRegisterNoChurch =
    QStringLiteral("Nom de l'église locale non trouvé. Veuillez vous reconnecter.");
const QString kRegisterConnection = QStringLiteral("Erreur de connexion ou de traitement.");

// Turns a failed list load into the words that refresh puts in the error view. The connection and
// otherwise handlers answer alike, so a problem that fits none of the named kinds reads as a
// connection or processing error.
const core::FailureTexts kRegisterListTexts{
    .general = QStringLiteral("Erreur lors de la récupération des jeunes."),
    .messageForm = core::MessageForm::TextOnly,
    .connection = [](const core::Problem&) { return kRegisterConnection; },
    .status =
        [](const core::Problem& p) {
            return QStringLiteral("Erreur serveur pour Liste_jeunes.php: ") + p.statusText() +
                   QStringLiteral(". Veuillez réessayer.");
        },
    .notJson =
        [](const core::Problem& p) {
            // An empty body gets a sentence of its own; a reply that has content but is not JSON
            // is reported with the problem's description appended.
            if (p.body.isEmpty())
                return QStringLiteral("Le serveur a renvoyé une réponse vide.");
            return QStringLiteral("Erreur de format de réponse du serveur pour Liste_jeunes.php. Vérifiez le "
                                  "script PHP. Erreur: ") +
                   p.description;
        },
    .otherwise = [](const core::Problem&) { return kRegisterConnection; },
};

// The words for a failed deletion. They go to a snackbar, not to the error view, and the otherwise
// text carries the cause of the problem where the list's has one fixed sentence.
const core::FailureTexts kRegisterDeleteTexts{
    .general = QStringLiteral("Échec de la suppression."),
    .messageForm = core::MessageForm::TextOnly,
    .status = core::statusWords(QStringLiteral("Erreur serveur: "), QStringLiteral(".")),
    .otherwise =
        [](const core::Problem& p) {
            return QStringLiteral("Erreur lors de la suppression: ") + core::problemCause(p);
        },
};

// The register's own buttons under a message: its accent, 40 px high.
QPushButton* registerButton(const QString& text, const QString& icon, QWidget* parent)
{
    // The parent may be null: the two empty views create their button first and then pass it to
    // emptyStateView, while the retry button gets its parent at once.
    core::ui::IconTextLook look;
    look.background = theme::kIndigo;
    look.minimumHeight = 40;
    return core::ui::iconTextButton(text, icon, look, parent);
}

// The register's bar on one line, 60 px high, while the title and the items beside it fit at their
// natural width; in a narrower page the items go on a line of their own under the title, so that
// none of them is cut.
class RegisterBarWrap : public QObject {
public:
    // Arranges once right away, so the row must already hold the title as its first item and
    // `items` must have its layout. The object is a child of the bar and is destroyed with it; the
    // caller still has to install it as the bar's event filter.
    RegisterBarWrap(QWidget* bar, QBoxLayout* row, QWidget* items)
        : QObject(bar), m_bar(bar), m_row(row), m_items(items)
    {
        arrange();
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        // Resize reports a new width. LayoutRequest reports a change in what the bar holds, such
        // as a longer church name or total, which can alter the size hints while the width stays
        // the same.
        if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
            arrange();
        // False lets the bar go on to handle the event itself; true would keep its own layout from
        // following the resize.
        return false;
    }

private:
    void arrange()
    {
        constexpr int sides = 16;
        const QWidget* title = m_row->itemAt(0)->widget();
        const int room = m_bar->width() - 2 * sides;
        // With a title 180 px wide, items 500 px wide and a spacing of 12, the row needs 692 px,
        // so with 16 px on both sides the bar stays on one line from 724 px upwards.
        const bool oneLine =
            room >= title->sizeHint().width() + m_row->spacing() + m_items->sizeHint().width();
        m_row->setDirection(oneLine ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        m_row->setContentsMargins(sides, oneLine ? 0 : 10, sides, oneLine ? 0 : 10);
        // Stacked, the height is the sum of its parts: a 30 px title over 38 px items gives 10 +
        // 30 + 12 + 38 + 10 = 100. The items are measured for the room they get, since the church
        // label wraps and grows taller when narrow. A bar under 32 px wide makes the room
        // negative, hence the floor of 0.
        const int height = oneLine ? 60
                                   : 10 + title->sizeHint().height() + m_row->spacing() +
                                         m_items->layout()->totalHeightForWidth(qMax(0, room)) + 10;
        // Fixing the height causes another resize, which comes back here through the filter; the
        // comparison ends that loop. The minimum height is checked too, because a bar can happen
        // to have the right height without it being fixed yet.
        if (m_bar->height() != height || m_bar->minimumHeight() != height)
            m_bar->setFixedHeight(height);
    }

    QWidget* m_bar;
    QBoxLayout* m_row;
    QWidget* m_items;
};

core::ui::EmptyStateLook registerEmptyLook(const QString& icon)
{
    core::ui::EmptyStateLook empty;
    empty.icon = icon;
    empty.font = theme::font(theme::kPoppins, 16);
    empty.textColor = theme::kSecondaryText;
    return empty;
}

} // namespace

// The rows of the page on show.
ListeJeunesPageYULMARO::ListeJeunesPageYULMARO(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ListeJeunesPageYULMARO"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The build order matters: _buildAppBar creates m_total, which addSummary needs further down,
    // and _buildFilters creates m_search, which refresh reads.
    column->addWidget(_buildAppBar());
    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 12, 16, 12);
    body->setSpacing(12);
    body->addWidget(_buildFilters());
    m_content = new core::ui::LoadView(_errorMessageLook(), this);
    connect(m_content, &core::ui::LoadView::retryRequested, this, &ListeJeunesPageYULMARO::_fetchJeunes);
    // m_tableView and m_table point to the same widget: the first is used to compare and switch
    // views, the second to call the table's own methods.
    m_tableView = _buildTable();
    m_content->setContent(m_tableView);
    // A search that matches nobody: a second empty state, kept next to the first.
    m_noResult = _buildNoSearchResultsMessage();
    m_content->addWidget(m_noResult);
    m_content->setEmpty(_buildEmptyListMessage());
    // The chip around the total goes with it.
    m_content->addSummary(m_total->parentWidget());
    body->addWidget(m_content, 1);
    column->addLayout(body, 1);
    // The load starts once the page is in place, so that its signals are connected first.
    m_request.start();
    refresh();
    // Queued, so it runs when control is back in the event loop, after the constructor's caller
    // has finished its own set-up. Qt drops the call if the page is destroyed before that.
    QMetaObject::invokeMethod(this, &ListeJeunesPageYULMARO::_loadEgliseLocaleAndFetchJeunes,
                              Qt::QueuedConnection);
}

QWidget* ListeJeunesPageYULMARO::_buildAppBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("jeunesAppBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#jeunesAppBar { background: white; border-bottom: 1px solid %1; }")
                           .arg(theme::kDivider.name()));
    auto* row = new QBoxLayout(QBoxLayout::LeftToRight, bar);
    row->setSpacing(12);
    // The title has to stay the first item of the row, because RegisterBarWrap measures item 0 as
    // the title. Its stretch of 1 pushes the items to the right end.
    row->addWidget(core::ui::plainLabel(QStringLiteral("Liste des Jeunes"),
                                        theme::font(theme::kPoppins, 20, QFont::DemiBold), theme::kOnSurface,
                                        bar),
                   1);
    // The four items of the right end, kept together.
    auto* items = new QWidget(bar);
    auto* itemsRow = new QHBoxLayout(items);
    itemsRow->setContentsMargins(0, 0, 0, 0);
    itemsRow->setSpacing(12);
    auto* chip = new QWidget(items);
    chip->setObjectName(QStringLiteral("totalChip"));
    chip->setAttribute(Qt::WA_StyledBackground);
    chip->setStyleSheet(
        theme::sheet(QStringLiteral("#totalChip { background: $indigo50; border-radius: 14px; }")));
    auto* chipRow = new QHBoxLayout(chip);
    chipRow->setContentsMargins(10, 4, 12, 4);
    chipRow->setSpacing(6);
    auto* chipIcon = new QLabel(chip);
    chipIcon->setPixmap(theme::iconPixmap(QStringLiteral("group"), 18, theme::kIndigo, devicePixelRatioF()));
    chipRow->addWidget(chipIcon);
    // Must remain a direct child of the chip: the constructor passes m_total->parentWidget() to
    // addSummary to cover the whole chip and not just the text.
    m_total = core::ui::plainLabel(QString(), theme::font(theme::kPoppins, 14, QFont::Medium), theme::kIndigo,
                                   chip);
    m_total->setObjectName(QStringLiteral("totalText"));
    chipRow->addWidget(m_total);
    itemsRow->addWidget(chip, 0, Qt::AlignVCenter);
    core::ui::IconTextLook look;
    look.background = theme::kIndigo;
    look.minimumHeight = 38;
    auto* add =
        core::ui::iconTextButton(QStringLiteral("Ajouter"), QStringLiteral("person_add"), look, items);
    add->setObjectName(QStringLiteral("addButton"));
    connect(add, &QPushButton::clicked, this, &ListeJeunesPageYULMARO::openEntry);
    itemsRow->addWidget(add);
    look.background = theme::kTeal;
    auto* print = core::ui::iconTextButton(QStringLiteral("Imprimer"), QStringLiteral("print"), look, items);
    print->setObjectName(QStringLiteral("printButton"));
    connect(print, &QPushButton::clicked, this, &ListeJeunesPageYULMARO::_printJeunesList);
    itemsRow->addWidget(print);
    // Holds a waiting text until _loadEgliseLocaleAndFetchJeunes writes what the session says
    // about the church.
    m_churchLabel = core::ui::plainLabel(QStringLiteral("Chargement..."), theme::font(theme::kPoppins, 14),
                                         theme::kGrey700, items);
    m_churchLabel->setObjectName(QStringLiteral("churchText"));
    // Under the title, the church takes what the buttons leave, on more lines if need be.
    m_churchLabel->setWordWrap(true);
    itemsRow->addWidget(m_churchLabel, 1);
    row->addWidget(items);
    // Installed last, once title and items are in the row, because the constructor of the filter
    // measures both.
    bar->installEventFilter(new RegisterBarWrap(bar, row, items));
    return bar;
}

QWidget* ListeJeunesPageYULMARO::_buildFilters()
{
    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("filterCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(
        QStringLiteral("#filterCard { background: white; border-radius: 12px; border: 1px solid %1; }"
                       "QLineEdit, QComboBox { border: 1px solid %2; border-radius: 8px; padding: 6px "
                       "10px; background: white; "
                       "color: %3; min-height: 24px; }"
                       // The arrow on the box's own white, inside its rounded outline.
                       "QComboBox::drop-down { border: none; background: transparent; width: 24px; }")
            .arg(theme::kGrey300.name(), theme::kGrey400.name(), theme::kOnSurface.name()));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    m_search = new QLineEdit(card);
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setPlaceholderText(QStringLiteral("Nom ou Prénom..."));
    m_search->setAccessibleName(QStringLiteral("Nom ou Prénom..."));
    core::ui::enableClearButton(m_search, QStringLiteral("Effacer la recherche"));
    core::ui::fieldIcon(m_search, theme::icon(QStringLiteral("search"), 20, theme::kGrey600),
                        QLineEdit::LeadingPosition, QStringLiteral("Rechercher"));
    connect(m_search, &QLineEdit::textChanged, this, &ListeJeunesPageYULMARO::_filterJeunes);
    row->addWidget(m_search, 2);
    // Puts a small caption above a drop-down. The box is created without a parent, so it is moved
    // into the holder here, which then owns it; the caption doubles as its accessible name.
    const auto labelled = [card](const QString& label, QComboBox* box) {
        auto* holder = new QWidget(card);
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        column->addWidget(
            core::ui::plainLabel(label, theme::font(theme::kPoppins, 12), theme::kSecondaryText, holder));
        box->setParent(holder);
        box->setAccessibleName(label);
        column->addWidget(box);
        return holder;
    };
    m_civilite = core::ui::dropDown(QStringLiteral("Civilité"));
    m_civilite->setObjectName(QStringLiteral("civiliteFilter"));
    m_civilite->addItems(JeunesQuery::kCivilites);
    // Connected after addItems on purpose: filling an empty box selects its first entry and emits
    // this signal, and _updateJeunesOnPage would then use m_table and m_content, which do not
    // exist yet. The same order is kept for the rows-per-page box.
    connect(m_civilite, &QComboBox::currentTextChanged, this, [this](const QString& civilite) {
        m_query.setCivilite(civilite);
        _updateJeunesOnPage();
    });
    row->addWidget(labelled(QStringLiteral("Civilité"), m_civilite), 1);
    m_perPage = core::ui::dropDown(QStringLiteral("Par page"));
    m_perPage->setObjectName(QStringLiteral("perPageFilter"));
    for (const int rows : JeunesQuery::kRowsChoices)
        m_perPage->addItem(QString::number(rows), rows);
    connect(m_perPage, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The number is read from the item's data, not parsed from its text, so the caption could
        // change without affecting the query.
        m_query.setRowsPerPage(m_perPage->itemData(index).toInt());
        _updateJeunesOnPage();
    });
    row->addWidget(labelled(QStringLiteral("Par page"), m_perPage), 1);
    return card;
}

QWidget* ListeJeunesPageYULMARO::_buildTable()
{
    // The table reports clicks through these callbacks and the page does the work. The pager sends
    // a step that is added to the current page: on page 3, a step of -1 asks for page 2.
    m_table = new JeunesTable([this](const Jeune& jeune) { openModification(jeune); },
                              [this](const Jeune& jeune) { _confirmDelete(jeune); },
                              [this](int step) {
                                  m_query.setCurrentPage(m_query.currentPage() + step);
                                  _updateJeunesOnPage();
                              },
                              this);
    return m_table;
}

QWidget* ListeJeunesPageYULMARO::_buildLoadingSkeletonCustomTable(QWidget* parent)
{
    auto* skeleton = new QWidget(parent);
    skeleton->setObjectName(QStringLiteral("skeleton"));
    auto* column = new QVBoxLayout(skeleton);
    column->setSpacing(10);
    // Stretch factors of the eight placeholder columns. They add up to 13, so the second column
    // gets about three thirteenths of the free width.
    static const int kFlex[] = {1, 3, 1, 2, 2, 2, 1, 1};
    for (int line = 0; line < 6; ++line) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        for (int c = 0; c < 8; ++c) {
            auto* bar = new QWidget(skeleton);
            const bool circle = line > 0 && c == 0;
            bar->setFixedHeight(circle ? 40 : 16);
            if (circle)
                bar->setFixedWidth(40);
            bar->setAttribute(Qt::WA_StyledBackground);
            bar->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;")
                                   .arg(line == 0 ? theme::kGrey400.name() : theme::kDivider.name())
                                   .arg(circle ? 20 : 4));
            row->addWidget(bar, kFlex[c]);
        }
        column->addLayout(row);
    }
    column->addStretch(1);
    return skeleton;
}

core::ui::LoadViewLook ListeJeunesPageYULMARO::_errorMessageLook()
{
    core::ui::LoadViewLook look = core::ui::plainFailureLook(
        QStringLiteral("error_outline"), 60, theme::kRed, theme::font(theme::kPoppins, 15), theme::kRed900);
    // The view is built by a static function, as it needs nothing from the page: this look is put
    // together while m_content is still being created.
    look.loadingView = &ListeJeunesPageYULMARO::_buildLoadingSkeletonCustomTable;
    // The text on its own pink box.
    look.failureStyle = theme::sheet(
        QStringLiteral("QLabel { color: $red900; background: $red50; border-radius: 8px; padding: 12px; }"));
    // Beside stretches rather than aligned: an aligned label is as narrow as its size hint but only as
    // high as the column's width asks, which cut a long message to its first words.
    look.failureTextInRow = true;
    look.retryButton = [](QWidget* parent) {
        return registerButton(QStringLiteral("Réessayer"), QStringLiteral("refresh"), parent);
    };
    return look;
}

QWidget* ListeJeunesPageYULMARO::_buildEmptyListMessage()
{
    auto* reload =
        registerButton(QStringLiteral("Recharger les données"), QStringLiteral("refresh"), nullptr);
    reload->setObjectName(QStringLiteral("reloadButton"));
    connect(reload, &QPushButton::clicked, this, &ListeJeunesPageYULMARO::_fetchJeunes);
    const core::ui::EmptyStateLook empty = registerEmptyLook(QStringLiteral("people"));
    // Hands back the label through m_emptyLabel, because its text names the church and is written
    // by refresh each time the empty view is chosen.
    QWidget* view = core::ui::emptyStateView(empty, QString(), reload, this, &m_emptyLabel);
    view->setObjectName(QStringLiteral("emptyView"));
    return view;
}

QWidget* ListeJeunesPageYULMARO::_buildNoSearchResultsMessage()
{
    auto* clear =
        registerButton(QStringLiteral("Effacer les filtres"), QStringLiteral("filter_alt_off"), nullptr);
    clear->setObjectName(QStringLiteral("clearFilters"));
    connect(clear, &QPushButton::clicked, this, [this] {
        // Without the blockers, clearing the two fields would run their handlers one after the
        // other, each redrawing the table, and the civility handler would bypass the page kept
        // below. The query is therefore set by hand and the table redrawn once at the end.
        const QSignalBlocker searchBlocker(m_search);
        const QSignalBlocker civiliteBlocker(m_civilite);
        m_search->clear();
        // Relies on "Tout" being the first entry of the box, so that it agrees with the value
        // given to the query.
        m_civilite->setCurrentIndex(0);
        m_query.setSearch(QString());
        // The civility goes back to "Tout" without leaving the current page.
        const int page = m_query.currentPage();
        m_query.setCivilite(QStringLiteral("Tout"));
        m_query.setCurrentPage(page);
        _updateJeunesOnPage();
    });
    const core::ui::EmptyStateLook empty = registerEmptyLook(QStringLiteral("person_off"));
    QWidget* view = core::ui::emptyStateView(
        empty, QStringLiteral("Aucun jeune ne correspond aux filtres actuels."), clear, this);
    view->setObjectName(QStringLiteral("noResultView"));
    return view;
}

void ListeJeunesPageYULMARO::_loadEgliseLocaleAndFetchJeunes()
{
    m_egliseLocale = core::SessionChurch::current();
    m_churchLabel->setText(m_egliseLocale.sessionText().value_or(QStringLiteral("Chargement...")));
    if (!m_egliseLocale.isNamed()) {
        // Ends the loading state begun in the constructor; otherwise refresh would go on choosing
        // the skeleton over the message.
        m_request.cancel();
        m_errorMessage = kRegisterNoChurch;
        refresh();
        return;
    }
    _fetchJeunes();
}

void ListeJeunesPageYULMARO::_fetchJeunes()
{
    // The ticket ties the reply to this call. Starting it before refresh is what brings up the
    // skeleton, and the old message is cleared so that it cannot return once loading ends.
    const quint64 ticket = m_request.start();
    m_errorMessage.clear();
    m_query.restart();
    refresh();
    // No church to name: the reconnect message, and nothing is sent.
    if (!m_egliseLocale.isNamed()) {
        // The ticket is finished before failLoad, since refresh gives loading precedence over an
        // error and would keep the skeleton on show.
        m_request.finish(ticket);
        failLoad(kRegisterNoChurch);
        return;
    }
    api::listeJeunes(*m_egliseLocale.name(), this, [this, ticket](const core::Outcome<QList<Jeune>>& jeunes) {
        // A reply whose ticket is turned down is dropped whole, so it replaces neither the rows
        // nor the message of another load.
        if (m_request.finish(ticket))
            _applyListeJeunes(jeunes);
    });
}

void ListeJeunesPageYULMARO::_applyListeJeunes(const core::Outcome<QList<Jeune>>& jeunes)
{
    if (!jeunes) {
        const core::Problem& problem = jeunes.problem();
        // The log gets the cause of the problem, while the page shows the wording chosen by
        // kRegisterListTexts.
        core::diag(QStringLiteral("Erreur de récupération des jeunes: ") + core::problemCause(problem));
        failLoad(kRegisterListTexts.text(problem));
        return;
    }
    // The rows go in first and the search after them, so that the count and the page drawn by
    // _updateJeunesOnPage reflect both.
    m_query.setAll(jeunes.value());
    // The search and the civility chosen meanwhile apply to the new rows.
    m_query.setSearch(m_search->text());
    core::ui::NetworkImageCache::instance().forgetFailures();
    _updateJeunesOnPage();
}

void ListeJeunesPageYULMARO::failLoad(const QString& message)
{
    m_errorMessage = message;
    refresh();
}

void ListeJeunesPageYULMARO::_filterJeunes()
{
    m_query.setSearch(m_search->text());
    _updateJeunesOnPage();
}

void ListeJeunesPageYULMARO::_updateJeunesOnPage()
{
    // The table is filled before refresh decides on the view, so it already holds the right rows
    // when it comes to the front.
    m_table->showRows(m_query);
    refresh();
}

QString ListeJeunesPageYULMARO::shownView() const
{
    // Tells the views apart by widget identity; whatever matches none of the four checks counts as
    // "empty".
    const QWidget* shown = m_content->currentWidget();
    if (shown == m_content->loadingView())
        return QStringLiteral("skeleton");
    if (shown == m_content->failureView())
        return QStringLiteral("error");
    if (shown == m_tableView)
        return QStringLiteral("table");
    if (shown == m_noResult)
        return QStringLiteral("noResult");
    return QStringLiteral("empty");
}

void ListeJeunesPageYULMARO::refresh()
{
    // Counts the rows that pass the filters: with 120 youths loaded and a search that matches 7,
    // the chip reads "Total: 7".
    m_total->setText(QStringLiteral("Total: ") + QString::number(m_query.filteredCount()));
    m_table->showPager(m_query);
    QWidget* skeleton = m_content->loadingView();
    QWidget* view = m_content->emptyView();
    // The order of the tests sets the precedence: loading (a running deletion included), then an
    // error, then rows, then an empty result. With no rows, a search text or a civility other than
    // "Tout" leads to the no-result view; with neither, the view stays the empty one chosen above.
    if (isLoading()) {
        view = skeleton;
    } else if (!m_errorMessage.isEmpty()) {
        // The extra width is 2 * 12 + 2 = 26 px: a message 400 px long gets a label of up to 426
        // px, one of 900 px is held at 700 and wraps.
        QLabel* errorLabel = m_content->failureLabel();
        errorLabel->setText(m_errorMessage);
        // As wide as the message on one line (with the box's padding), up to 700 px; a longer one wraps.
        errorLabel->setMaximumWidth(
            qMin(700, errorLabel->fontMetrics().horizontalAdvance(m_errorMessage) + 2 * 12 + 2));
        view = m_content->failureView();
    } else if (m_query.filteredCount() > 0) {
        view = m_tableView;
    } else if (!m_search->text().isEmpty() || m_query.civilite() != QLatin1String("Tout")) {
        view = m_noResult;
    } else {
        m_emptyLabel->setText(QStringLiteral("Aucun jeune trouvé pour ") +
                              m_egliseLocale.sessionText().value_or(QStringLiteral("cette église")) +
                              QStringLiteral("."));
    }
    // Fades in only on the change to the skeleton, so a refresh during loading does not restart
    // the animation. The test has to come before setCurrentWidget, which would make it false.
    if (view == skeleton && m_content->currentWidget() != skeleton)
        core::ui::fadeIn(skeleton, core::ui::interval(core::ui::Interval::SkeletonFade), core::ui::easeOut());
    m_content->setCurrentWidget(view);
}

void ListeJeunesPageYULMARO::openEntry()
{
    // The dialog's callback may run after the page is gone, so it goes through a guarded pointer.
    // A dialog closed without saving leaves the list as it is.
    QPointer<ListeJeunesPageYULMARO> self(this);
    openFormDialog(this, QStringLiteral("Ajouter un Nouveau Jeune"), new SaisieFideleFormContent,
                   [self](bool saved) {
                       if (saved && self)
                           self->_fetchJeunes();
                   });
}

void ListeJeunesPageYULMARO::openModification(const Jeune& jeune)
{
    QPointer<ListeJeunesPageYULMARO> self(this);
    openFormDialog(this, QStringLiteral("Modifier les informations du Jeune"),
                   new ModifierJeuneFormContent(jeune), [self](bool saved) {
                       if (saved && self)
                           self->_fetchJeunes();
                   });
}

void ListeJeunesPageYULMARO::_confirmDelete(const Jeune& jeune)
{
    core::diag(QStringLiteral("Attempting to delete jeune: "), jeune.receivedText());
    const core::ui::AlertSpec alert = core::ui::deleteConfirmation({
        .message = QStringLiteral("Voulez-vous vraiment supprimer ") + jeune.nom.value_or(QString()) +
                   QLatin1Char(' ') + jeune.prenom.value_or(QString()) + QStringLiteral(" ?"),
    });
    QPointer<ListeJeunesPageYULMARO> self(this);
    // The youth is captured by value: the reference comes from the table, whose rows may be
    // replaced while the question is open.
    core::ui::confirmThenRun(this, alert, [self, jeune](const core::ui::CloseConfirmation& close) {
        if (!self)
            return;
        const QString id = jeune.idText();
        // Without an id there is nothing to send: the confirmation is closed as not done and a
        // snackbar says why.
        if (id.isEmpty()) {
            close(false);
            core::diag(QStringLiteral("Error: ID_JEUNE is null or empty for jeune: "), jeune.receivedText());
            core::ui::showSnackbar(self,
                                   core::ui::plainSnackbar(
                                       QStringLiteral("Erreur: ID du jeune introuvable pour la suppression."),
                                       theme::kRedBright));
            return;
        }
        core::diag(QStringLiteral("Deleting jeune with ID: ") + id);
        self->_deleteJeune(id, close);
    });
}

void ListeJeunesPageYULMARO::_deleteJeune(const QString& id, const std::function<void(bool)>& close)
{
    // Makes isLoading true, so the skeleton covers the table and its buttons until the server
    // answers.
    m_deleting = true;
    refresh();
    const auto done = core::ui::closeAndReport<api::Saved>(
        close, {
                   .succeeded =
                       [this](const api::Saved& saved) {
                           core::ui::showSnackbar(
                               this, core::ui::plainSnackbar(
                                         saved.value_or(QStringLiteral("Jeune supprimé avec succès.")),
                                         theme::kSuccess));
                           // The list is loaded again instead of removing the row here, which also
                           // sends the pager back through m_query.restart().
                           _fetchJeunes();
                       },
                   .failureText =
                       [](const core::Problem& problem) {
                           core::diag(QStringLiteral("Erreur de suppression des jeunes: ") +
                                      core::problemCause(problem));
                           return kRegisterDeleteTexts.text(problem);
                       },
                   .sayFailure =
                       [this](const QString& text, const core::Problem&) {
                           core::ui::showSnackbar(this, core::ui::plainSnackbar(text, theme::kRedBright));
                           refresh();
                       },
                   .reload = [this] { _fetchJeunes(); },
               });
    api::supprimerJeune(id, this, [this, done](const core::Outcome<api::Saved>& deleted) {
        // Reset before done, whose callbacks refresh the page: with the flag still set, a failed
        // deletion would leave the skeleton in place.
        m_deleting = false;
        done(deleted);
    });
}

void ListeJeunesPageYULMARO::_printJeunesList()
{
    if (m_query.filteredCount() == 0) {
        core::ui::showSnackbar(this, core::ui::plainSnackbar(QStringLiteral("Aucune donnée à imprimer.")));
        return;
    }
    // A second click is ignored until the report's callback clears the flag, so print has to call
    // back for printing to become possible again.
    if (m_printing)
        return;
    m_printing = true;
    // The filtered rows of all pages are printed, not just the page on show. They are copied out
    // because filteredRows gives pointers, and a reload during printing may replace what they
    // point to.
    QList<Jeune> rows;
    for (const Jeune* row : m_query.filteredRows())
        rows.append(*row);
    QPointer<ListeJeunesPageYULMARO> self(this);
    JeunesReport::print(this, rows, m_query.filteredCount(), m_egliseLocale.sessionText(), [self] {
        if (self)
            self->m_printing = false;
    });
}

} // namespace youth
