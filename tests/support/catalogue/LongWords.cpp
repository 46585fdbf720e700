#include "catalogue/LongWords.h"

#include "core/ui/CardGrid.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/RecyclingList.h"
#include "support/LayoutChecks.h"
#include "support/TestEnv.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QUrl>

#include <memory>

namespace catalogue {

namespace {

constexpr int kLongWordLetters = 60;
// How long the stand-in may take to answer a read again on a busy machine.
constexpr int kReplayTimeoutMs = 120000;

// The keys of row texts a page reads as something else than words to show: a church the rows are
// filtered by, a photo or a file, an address, a phone number, a closed set of values.
const QRegularExpression kKeptKeys(
    QStringLiteral(
        "eglise|church|photo|path|fichier|image|url|mail|phone|telephone|contact|civilite|sexe|genre|"
        "baptise|statut|status|type_?admin|^type_activite$|^success$|^message$|^error$"),
    QRegularExpression::CaseInsensitiveOption);
// Values a page reads as a number, a date, a time or a phone number.
const QRegularExpression kFigures(QStringLiteral("^[\\d\\s.,:/+\\-hH]*$"));

QJsonValue lengthened(const QJsonValue& value, bool inRow);

QJsonObject lengthenedRow(const QJsonObject& row)
{
    QJsonObject out;
    for (auto it = row.begin(); it != row.end(); ++it) {
        const QString text = it.value().toString();
        if (it.value().isString() && !text.trimmed().isEmpty() && !kKeptKeys.match(it.key()).hasMatch() &&
            !kFigures.match(text).hasMatch() && !text.contains(QLatin1Char('/')))
            out.insert(it.key(), withLongWord(text));
        else
            out.insert(it.key(), lengthened(it.value(), true));
    }
    return out;
}

// Only the objects of a list are rows: the fields beside a list (its church, its message) stay.
QJsonValue lengthened(const QJsonValue& value, bool inRow)
{
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue& item : value.toArray())
            out.append(item.isObject() ? QJsonValue(lengthenedRow(item.toObject())) : lengthened(item, true));
        return out;
    }
    if (value.isObject()) {
        if (inRow)
            return lengthenedRow(value.toObject());
        QJsonObject out;
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            out.insert(it.key(), lengthened(it.value(), false));
        return out;
    }
    return value;
}

// The cards of `root` shown now.
QSet<const QWidget*> cardsIn(const QWidget* root)
{
    QSet<const QWidget*> cards;
    for (const auto* card : root->findChildren<core::ui::ElevatedCard*>())
        if (card->isVisible())
            cards.insert(card);
    for (const auto* list : root->findChildren<core::ui::RecyclingList*>())
        if (list->isVisible())
            for (const QWidget* item : list->visibleItems())
                if (item->isVisible())
                    cards.insert(item);
    // A card of a page's own, named as one ("typeCard").
    for (const QWidget* widget : root->findChildren<QWidget*>())
        if (widget->isVisible() && widget->objectName().endsWith(QLatin1String("Card")))
            cards.insert(widget);
    for (const auto* grid : root->findChildren<core::ui::CardGrid*>())
        if (grid->isVisible())
            for (const QWidget* cell : grid->cards())
                if (cell->isVisible())
                    cards.insert(cell);
    return cards;
}

const QWidget* cardOf(const QWidget* widget, const QSet<const QWidget*>& cards)
{
    for (const QWidget* at = widget->parentWidget(); at; at = at->parentWidget())
        if (cards.contains(at))
            return at;
    return nullptr;
}

// Where a card shows itself: the kit's raised card inside the room it keeps for its shadow.
QRect cardArea(const QWidget* card)
{
    if (const auto* raised = qobject_cast<const core::ui::ElevatedCard*>(card))
        return raised->cardRect();
    return card->rect();
}

QRect inWindow(const QWidget* widget, const QRect& rect)
{
    return rect.translated(widget->mapTo(widget->window(), QPoint(0, 0)));
}

QString where(const QRect& rect)
{
    return QStringLiteral("[%1,%2 %3x%4]").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// Whether the left and right of `rect` (in window coordinates) lie inside the window.
bool acrossTheWindow(const QWidget* window, const QRect& rect)
{
    return rect.left() >= 0 && rect.right() < window->width();
}

} // namespace

QString withLongWord(const QString& text)
{
    QString letters;
    for (const QChar c : text)
        if (c.isLetterOrNumber())
            letters.append(c);
    if (letters.isEmpty())
        letters = QStringLiteral("Mot");
    QString word;
    while (word.size() < kLongWordLetters)
        word.append(letters);
    return text + QLatin1Char(' ') + word.left(kLongWordLetters);
}

QByteArray withLongWords(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return body;
    if (document.isArray())
        return QJsonDocument(lengthened(document.array(), false).toArray()).toJson(QJsonDocument::Compact);
    return QJsonDocument(lengthened(document.object(), false).toObject()).toJson(QJsonDocument::Compact);
}

QStringList scriptLongWords(TestEnv& env, const QList<standin::RecordedRequest>& reads)
{
    QStringList scripted;
    const QString root = QUrl(env.server().rootUrl()).path();
    QNetworkAccessManager network;
    for (const standin::RecordedRequest& read : reads) {
        const QString route = read.path.mid(root.size());
        if (scripted.contains(route) || !read.parts.isEmpty())
            continue;
        QUrl url(env.server().rootUrl() + route);
        url.setQuery(QString::fromUtf8(read.rawQuery), QUrl::TolerantMode);
        QNetworkRequest request(url);
        const QString contentType = read.header(QStringLiteral("Content-Type"));
        if (!contentType.isEmpty())
            request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        std::unique_ptr<QNetworkReply> reply(
            network.sendCustomRequest(request, read.method.toUtf8(), read.body));
        if (!QTest::qWaitFor([&] { return reply->isFinished(); }, kReplayTimeoutMs))
            continue;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->readAll();
        const QByteArray lengthenedBody = withLongWords(body);
        if (status == 0 || lengthenedBody == body)
            continue;
        env.server().scriptNext(route, standin::ScriptedReply::respond(status, lengthenedBody));
        scripted.append(route);
    }
    return scripted;
}

QList<LongWordFault> longWordFaultsIn(const QWidget* root)
{
    QList<LongWordFault> faults;
    const QWidget* window = root->window();
    const QSet<const QWidget*> cards = cardsIn(root);
    for (const QWidget* card : cards) {
        if (shownRect(card).isEmpty())
            continue;
        const QRect area = inWindow(card, cardArea(card));
        if (!acrossTheWindow(window, area))
            faults.append({QStringLiteral("card off the window"), describeWidget(card), where(area)});
        // A text that runs past its card is cut by it, or drawn over what lies beside it.
        for (const QString& label : labelsPastTheirCard(card))
            faults.append({QStringLiteral("text out of its card"), card->objectName(), label});
    }
    for (const QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || isPartOfControl(button))
            continue;
        const QWidget* card = cardOf(button, cards);
        if (!card || shownRect(card).isEmpty())
            continue;
        // Sideways: a card may hold a view that scrolls its rows up and down past the card's foot.
        const QRect at = inWindow(button, button->rect());
        const QRect area = inWindow(card, cardArea(card));
        if (at.left() < area.left() || at.right() > area.right())
            faults.append({QStringLiteral("action out of its card"), describeWidget(button),
                           QStringLiteral("in ") + describeWidget(card)});
        else if (!acrossTheWindow(window, at))
            faults.append({QStringLiteral("action off the window"), describeWidget(button), where(at)});
    }
    // A long word cut mid-letter inside a card, where nothing says that some is left out.
    for (const CutText& text : textsCutWithoutEllipsis(root))
        if (cardOf(text.label, cards))
            faults.append({QStringLiteral("text cut"),
                           text.label->objectName().isEmpty() ? text.label->text().simplified().left(40)
                                                              : text.label->objectName(),
                           describeWidget(text.label) + QLatin1Char(' ') + text.detail});
    return faults;
}

} // namespace catalogue
