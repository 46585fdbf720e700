/*
 * Shows the persons of one chosen church as cards, under a bar with a church picker and a filter
 * field. Two loads follow each other: _initializePageData fetches the church names and picks one,
 * then _loadFidelesForSelectedEglise fetches its persons into m_allFideles, from which
 * _filterFideles derives m_filteredFideles. These steps change fields and then call showList,
 * which alone decides from them what the body shows. Each load has its own ticket, in m_churches
 * and m_persons, and an answer whose ticket is refused changes nothing.
 */
#include "national/PersonListPage.h"

#include "core/AppContext.h"
#include "core/backend/Diagnostics.h"
#include "core/session/ChurchName.h"
#include "core/session/SessionStore.h"
#include "core/ui/Controls.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/LoadProgress.h"
#include "core/ui/NetworkImage.h"
#include "core/ui/Progress.h"
#include "core/ui/StaggeredColumn.h"
#include "core/ui/Theme.h"
#include "core/ui/WrappingText.h"
#include "national/ChurchArea.h"
#include "national/ChurchNames.h"
#include "national/ChurchPicker.h"
#include "national/NationalApi.h"
#include "national/NationalKit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace national {

namespace theme = core::theme;

namespace {

// The indexes of the pages in m_body, which listState and listMessage compare with its current
// index. The order must match both the names in listState and the way the constructor fills the
// body, with the no-match view between the empty state and the list.
enum PersonListView { kPersonsLoading, kPersonsError, kPersonsNone, kPersonsNoMatch, kPersonsList };
const QString kPersonUnset = QStringLiteral("Non spécifié");

// Gives none when the application has no session store, so callers need only handle a missing
// value.
std::optional<QString> personSession(const QString& key)
{
    const core::SessionStore* session = core::app().session;
    return session ? session->value(key) : std::nullopt;
}

// `parent` must not be null: its pixel ratio is read so that the icon is drawn sharp on a dense
// screen.
QWidget* personChip(const QString& icon, const QString& text, QWidget* parent)
{
    auto* chip = new QFrame(parent);
    chip->setObjectName(QStringLiteral("personChip"));
    // The rule names the chip by its object name; a bare border rule would also reach the labels
    // inside it.
    chip->setStyleSheet(
        theme::sheet(QStringLiteral("#personChip { border: 1px solid $indigo100; border-radius: 8px; }")));
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(6);
    auto* mark = new QLabel(chip);
    mark->setPixmap(theme::iconPixmap(icon, 16, theme::kIndigo, parent->devicePixelRatioF()));
    row->addWidget(mark);
    // The chip is as wide as its text while the row has room, and ends it with "…" when not.
    QLabel* label = core::ui::cardText(text, theme::font(theme::kPoppins, 12), theme::kGrey800, 1, chip);
    label->setMaximumWidth(label->fontMetrics().horizontalAdvance(text) + 1);
    row->addWidget(label, 1);
    return chip;
}

QWidget* personInfoRow(const QString& icon, const QString& text, QWidget* parent)
{
    auto* line = new QWidget(parent);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* mark = new QLabel(line);
    mark->setPixmap(theme::iconPixmap(icon, 16, theme::kGrey600, parent->devicePixelRatioF()));
    row->addWidget(mark);
    // A long word breaks inside the card rather than be cut.
    QLabel* label =
        core::ui::cardText(text, theme::font(theme::kPoppins, 13), theme::kSecondaryText, 0, line);
    row->addWidget(label, 1);
    return line;
}

} // namespace

// Builds every view before anything is loaded, because showList and _filterFideles use the body,
// the filter field and the cards without checking that they exist.
PersonListPage::PersonListPage(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The bar brings its own church area and picker. The picker gets its names later, from
    // _initializePageData, and a choice made in it comes back through chooseChurch.
    const ChurchBar churchRow = churchBar(
        1, [this](const QString& name) { chooseChurch(name); }, this);
    PageBar* bar = churchRow.bar;
    m_churchArea = churchRow.area;
    m_picker = m_churchArea->picker();
    m_filterToggle =
        core::ui::roundIconButton(QStringLiteral("search"), Qt::white, QStringLiteral("Filtrer"), bar);
    m_filterToggle->setObjectName(QStringLiteral("filterToggle"));
    connect(m_filterToggle, &QToolButton::clicked, this, [this] {
        m_isSearching = !m_isSearching;
        m_filterToggle->setIcon(
            theme::icon(m_isSearching ? QStringLiteral("close") : QStringLiteral("search"), 24, Qt::white));
        m_filterBand->setVisible(m_isSearching);
        if (m_isSearching) {
            m_filter->setFocus();
        } else {
            // Closing the search also drops its text, so that no hidden filter keeps narrowing the
            // list. clear() signals a change only when there was text; the call after it brings
            // the list up to date in either case.
            m_filter->clear();
            _filterFideles();
        }
    });
    bar->addAction(m_filterToggle);
    m_filterBand = new QWidget(bar);
    auto* band = new QHBoxLayout(m_filterBand);
    band->setContentsMargins(0, 0, 0, 0);
    m_filter = filterField(QStringLiteral("Rechercher un fidèle..."), m_filterBand);
    connect(m_filter, &QLineEdit::textChanged, this, &PersonListPage::_filterFideles);
    band->addWidget(m_filter);
    m_filterBand->hide();
    bar->column()->addWidget(m_filterBand);
    column->addWidget(bar);

    core::ui::LoadViewLook look = listFailureLook(theme::kIndigo, theme::kFailure);
    // The line sits right under the ring.
    look.loadingView = [](QWidget* parent) {
        auto* loading = new QWidget(parent);
        auto* loadingBox = new QVBoxLayout(loading);
        loadingBox->addStretch(1);
        loadingBox->addWidget(new core::ui::CircularProgress(theme::kIndigo, 4, 36, loading), 0,
                              Qt::AlignHCenter);
        loadingBox->addWidget(core::ui::plainLabel(QStringLiteral("Chargement des données..."),
                                                   theme::font(theme::kPoppins, 15), theme::kGrey700,
                                                   loading),
                              0, Qt::AlignHCenter);
        loadingBox->addStretch(1);
        return loading;
    };
    m_body = new core::ui::LoadView(look, this);
    m_body->setObjectName(QStringLiteral("personListBody"));
    // A retry starts again from the church names, even when only the persons failed to load, so
    // the church is picked anew by pickChurch's rule.
    connect(m_body, &core::ui::LoadView::retryRequested, this, &PersonListPage::_initializePageData);

    core::ui::EmptyStateLook none;
    none.icon = QStringLiteral("people");
    none.font = theme::font(theme::kPoppins, 16);
    none.textColor = theme::kSecondaryText;
    // Only the label is kept here: showList writes its sentence each time, since it names the
    // chosen church.
    m_body->setEmpty(core::ui::emptyStateView(none, QString(), nullptr, m_body, &m_noneText));
    // A search that matches nobody: a second empty state, kept next to the first.
    none.icon = QStringLiteral("person_off");
    m_noMatchView = core::ui::emptyStateView(none, QString(), nullptr, m_body, &m_noMatchText);
    // Added after the empty state and before the content, which gives this view the index
    // kPersonsNoMatch.
    m_body->addWidget(m_noMatchView);

    const ScrolledColumn list = scrolledColumn(QStringLiteral("personCards"), 16, 12, 10, m_body);
    list.scroll->setAccessibleName(m_kind == Kind::Fideles ? QStringLiteral("Liste des fidèles")
                                                           : QStringLiteral("Liste des jeunes"));
    m_cards = list.column;
    m_body->setContent(list.scroll);
    column->addWidget(m_body, 1);

    // The refresh of the persons of the chosen church.
    auto* f5 = new QShortcut(QKeySequence::Refresh, this);
    // The shortcut answers only while the focus is on this page or one of its children, so it does
    // not act for other pages of the same window. It reloads the persons, not the church names,
    // and does nothing while no church is chosen.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, [this] {
        if (m_selectedEglise)
            _loadFidelesForSelectedEglise(*m_selectedEglise);
    });

    showChurchArea();
    showList();
    // The load waits for the event loop, so the page is fully constructed before any answer can
    // reach it. With `this` as context, the call is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, &PersonListPage::_initializePageData);
}

// Loads the church names and then the persons of the one picked. It serves both the first load and
// each retry, so it first clears the old error and gives up a person load still under way, whose
// answer would belong to the earlier choice.
void PersonListPage::_initializePageData()
{
    // Read once here and captured by value: the pick uses the session church as it stood when the
    // load began.
    const std::optional<QString> session = core::SessionChurch::current().sessionText();
    m_isLoadingEglises = true;
    m_errorMessage.reset();
    m_persons.cancel();
    showChurchArea();
    showList();
    const quint64 ticket = m_churches.start();
    loadChurchNames(this, personChurchTexts(),
                    [this, ticket, session](const std::optional<QStringList>& names, const QString& error) {
                        // A refused ticket leaves everything as it is, the loading flag included,
                        // because the newer load will settle it.
                        if (!m_churches.finish(ticket))
                            return;
                        m_isLoadingEglises = false;
                        if (!names) {
                            // The names and the church of an earlier load are kept on failure;
                            // showList words the error differently depending on whether there are
                            // any.
                            m_errorMessage = error;
                            core::diag(QStringLiteral("Erreur lors du chargement des églises: ") + error);
                        } else {
                            m_eglises = *names;
                            // This replaces a church chosen earlier in the picker. With names A, B
                            // and C, a session church B gives B, while an unknown or absent one
                            // gives A.
                            m_selectedEglise = pickChurch(m_eglises, session);
                            m_picker->setChurches(m_eglises, m_selectedEglise);
                            m_personError.reset();
                            // The loading flag is already false at this point, so from here the
                            // loading view depends on the person load alone.
                            if (m_selectedEglise)
                                _loadFidelesForSelectedEglise(*m_selectedEglise);
                            else
                                m_allFideles.clear(), m_filteredFideles.clear();
                        }
                        showChurchArea();
                        // Needed for a failure and for an empty list of names, where no person
                        // load has been started to update the body.
                        showList();
                    });
}

// The picker is given the names again together with the new choice so that it shows it. The filter
// text is left alone and applies to the new church's persons too.
void PersonListPage::chooseChurch(const QString& name)
{
    m_selectedEglise = name;
    m_picker->setChurches(m_eglises, m_selectedEglise);
    _loadFidelesForSelectedEglise(name);
}

// Starts a load of the persons of `nomEglise`, replacing one still under way. The old persons stay
// in the fields until the answer comes, but the loading view covers them; typing in the filter
// meanwhile does not bring them back, as showList checks for loading first.
void PersonListPage::_loadFidelesForSelectedEglise(const QString& nomEglise)
{
    const QString typeAdmin = personSession(core::SessionStore::kTypeAdmin).value_or(QString());
    // The ticket is taken before showList runs, since it is the running load that makes showList
    // choose the loading view.
    const quint64 ticket = m_persons.start();
    m_personError.reset();
    showList();
    // `done` makes no ticket check of its own and relies on this one. Finishing the ticket also
    // ends the loading state, without which the showList called from `done` would keep showing the
    // ring.
    const auto wanted = [this, ticket] { return m_persons.finish(ticket); };
    const auto done = [this, nomEglise](const core::Outcome<QList<Fidele>>& persons) {
        if (persons) {
            m_allFideles = persons.value();
            _filterFideles();
            return;
        }
        const core::Problem& problem = persons.problem();
        // Built at the first failure and then shared by every page, so the status function works
        // from the problem it is given and must capture nothing of this page.
        static const core::FailureTexts texts{
            .leadIn =
                QStringLiteral("Une erreur inattendue est survenue lors de la récupération des fidèles: "),
            .status =
                [](const core::Problem& p) {
                    return exceptionText(QStringLiteral("Erreur du serveur (") + p.statusText() +
                                         QStringLiteral("): ") + p.body);
                },
        };
        const QString error = texts.text(problem);
        core::diag(QStringLiteral("Erreur lors du chargement des fidèles pour ") + nomEglise +
                   QStringLiteral(": ") + error);
        // A failed load says so; the persons of another church are not left on screen.
        m_personError = error;
        // Kept beside the text so that showList can choose between the connection icon and the
        // general one without searching the message.
        m_personErrorOnLine = problem.kind == core::ProblemKind::Transport;
        m_allFideles.clear();
        m_filteredFideles.clear();
        showList();
    };
    // A church of many thousands takes a while on a slow line: the loading view tells how far it is.
    const auto progress = [this](qint64 received, qint64 total) {
        core::ui::showLoadProgress(m_body, received, total);
    };
    // Both kinds share the callbacks, and thus the messages; only the request differs.
    if (m_kind == Kind::Fideles)
        api::listeFideles(nomEglise, typeAdmin, this, wanted, done, progress);
    else
        api::listeJeunes(nomEglise, typeAdmin, this, wanted, done, progress);
}

// Rebuilds the shown list from all loaded persons instead of narrowing the last result, so
// deleting a letter brings persons back. The text is lower-cased but not trimmed: a single blank
// counts as a search.
void PersonListPage::_filterFideles()
{
    const QString text = m_filter->text().toLower();
    m_filteredFideles.clear();
    for (const Fidele& person : std::as_const(m_allFideles)) {
        // An empty filter keeps everyone, also a person none of whose searched fields is known.
        if (text.isEmpty() || person.matches(text))
            m_filteredFideles.append(person);
    }
    showList();
}

// To be called after a change to the loading flag, the names error or the names, as the area is
// handed their state and does not watch them.
void PersonListPage::showChurchArea()
{
    m_churchArea->showState(m_isLoadingEglises, m_errorMessage, m_eglises.isEmpty());
}

QString PersonListPage::churchArea() const
{
    return m_churchArea->text();
}

// The order of the checks is the rule. Loading comes first and hides whatever older data remains;
// a names failure comes before a persons failure; and a persons failure comes before the empty
// state, because it also clears m_allFideles and would otherwise read as a church without persons.
// With 120 persons and a search matching none, the no-match view shows; with no persons at all,
// the empty state does, whatever the filter holds.
void PersonListPage::showList()
{
    const auto showError = [this](const QString& text, bool connection) {
        showListFailure(m_body, connection ? QStringLiteral("wifi_off") : QStringLiteral("error"), text);
    };
    if (m_isLoadingEglises || m_persons.isLoading()) {
        m_body->showLoading();
        return;
    }
    if (m_errorMessage || !m_selectedEglise) {
        const QString message = m_errorMessage.value_or(QString());
        // Without a church or any names, a general sentence stands in for the error's own text,
        // which then decides only the icon. If names from an earlier load remain, the error itself
        // is shown.
        if (!m_selectedEglise && m_eglises.isEmpty())
            showError(QStringLiteral("Veuillez sélectionner une église ou aucune église disponible."),
                      message.contains(QStringLiteral("connexion est inactive")));
        else
            showError(QStringLiteral("Erreur: ") + message,
                      message.contains(QStringLiteral("connexion est inactive")));
        return;
    }
    if (m_personError) {
        showError(QStringLiteral("Erreur: ") + *m_personError, m_personErrorOnLine);
        return;
    }
    if (m_allFideles.isEmpty()) {
        m_noneText->setText(QStringLiteral("Aucun fidèle trouvé pour l'église \"") + *m_selectedEglise +
                            QStringLiteral("\"."));
        m_body->showEmpty();
        return;
    }
    // An empty filter keeps everyone, so only a typed text can lead here. The sentence quotes it
    // as typed, not in the lower case used for the search.
    if (m_filteredFideles.isEmpty() && !m_filter->text().isEmpty()) {
        m_noMatchText->setText(QStringLiteral("Aucun fidèle ne correspond à votre recherche \"") +
                               m_filter->text() + QStringLiteral("\"."));
        // showEmpty would bring up the other empty state; this one is the page's own addition and
        // is selected directly.
        m_body->setCurrentWidget(m_noMatchView);
        return;
    }
    // A church can have hundreds of members: cards are made as they come into view.
    const QList<Fidele> shown = m_filteredFideles;
    // The function holds its own copy of the list, because cards are made later, while scrolling,
    // when m_filteredFideles may already have changed. QList shares its data, so the copy costs
    // little.
    m_cards->setRows(int(shown.size()), [this, shown](int row) { return card(shown.at(row)); });
    m_body->showContent();
}

QString PersonListPage::listState() const
{
    static const QString names[] = {QStringLiteral("loading"), QStringLiteral("error"),
                                    QStringLiteral("none"), QStringLiteral("nomatch"),
                                    QStringLiteral("list")};
    // The index is used unchecked: a page added to m_body needs its name at the same position in
    // this table.
    return names[m_body->currentIndex()];
}

// The sentence on screen, read from the label of the current page; the loading view and the list
// have none and give an empty text.
QString PersonListPage::listMessage() const
{
    switch (m_body->currentIndex()) {
    case kPersonsError:
        return m_body->failureLabel()->text();
    case kPersonsNone:
        return m_noneText->text();
    case kPersonsNoMatch:
        return m_noMatchText->text();
    default:
        return {};
    }
}

// Builds the card of one person. `person` is needed only during the call: what is drawn later is
// copied out of it.
QWidget* PersonListPage::card(const Fidele& person)
{
    auto* card = new core::ui::ElevatedCard(core::ui::CardLook(), 6);
    card->setObjectName(QStringLiteral("personCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(card->contentsMargins() + QMargins(14, 12, 14, 12));
    auto* top = new QHBoxLayout;
    top->setSpacing(14);
    core::ui::NetworkImage* avatar = avatarImage(60, card, theme::kIndigo);
    const QString initials = person.initials();
    // The initials are captured by value because the painting happens after this function has
    // returned.
    avatar->setFallback([initials](QPainter& painter, const QRectF& rect) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::kIndigo);
        painter.drawEllipse(rect);
        painter.setPen(Qt::white);
        // The letters scale with the circle: a height of 60 gives a size of 21.6.
        painter.setFont(theme::font(theme::kPoppins, rect.height() * 0.36, QFont::Bold));
        painter.drawText(rect, Qt::AlignCenter, initials);
    });
    const QString photo = person.photo.value_or(QString());
    std::optional<QUrl> url;
    // The test lets https through as well. Any other non-empty text is logged and not requested,
    // while an absent or empty photo is passed over silently; in both cases the avatar gets no
    // address.
    if (photo.startsWith(QStringLiteral("http")))
        url = core::app().backend->mediaUrl(photo);
    else if (!photo.isEmpty())
        core::diag(QStringLiteral("Avertissement: L'URL de la photo \"") + photo +
                   QStringLiteral("\" n'est pas une URL absolue. Utilisation du fallback des initiales."));
    if (url)
        avatar->setUrl(*url);
    top->addWidget(avatar, 0, Qt::AlignTop);
    auto* info = new QVBoxLayout;
    info->setSpacing(4);
    QLabel* name = core::ui::cardText(
        person.nom.value_or(QString()) + QStringLiteral(" ") + person.prenom.value_or(kPersonUnset),
        theme::font(theme::kPoppins, 16, QFont::Black), theme::kGrey900, 0, card);
    name->setObjectName(QStringLiteral("personName"));
    info->addWidget(name);
    info->addWidget(personInfoRow(QStringLiteral("phone"), person.telephone.value_or(kPersonUnset), card));
    info->addWidget(
        personInfoRow(QStringLiteral("location_on"), person.domicile.value_or(kPersonUnset), card));
    top->addLayout(info, 1);
    column->addLayout(top);
    auto* divider = new QFrame(card);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(theme::sheet(QStringLiteral("color: $grey200;")));
    column->addWidget(divider);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    // The chips share the row; what they leave goes to the end of it.
    constexpr int kChipShare = 100;
    // Each chip weighs 100 against 1 for the closing stretch, so the three share the row evenly,
    // whatever their texts, and the stretch claims next to nothing while space is short.
    chips->addWidget(personChip(QStringLiteral("group"), person.responsabilite.value_or(kPersonUnset), card),
                     kChipShare);
    chips->addWidget(personChip(QStringLiteral("work"), person.profession.value_or(kPersonUnset), card),
                     kChipShare);
    chips->addWidget(personChip(QStringLiteral("water_drop"), person.baptise.value_or(kPersonUnset), card),
                     kChipShare);
    chips->addStretch(1);
    column->addLayout(chips);
    return card;
}

} // namespace national
