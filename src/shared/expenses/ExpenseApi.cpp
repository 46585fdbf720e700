/*
 * Sends the expense and category calls to the backend and turns each reply into a typed outcome.
 * Every call builds a JSON body, posts it and hands the reply to a reader, whose result goes to
 * `done`. The three list calls are marked read-only and have a reader each, since they differ in
 * what they accept; the calls that change data share postExpenseAction. In the readers a failed
 * step skips the steps chained after it, so `done` receives either the full value or the first
 * problem.
 */
#include "shared/expenses/ExpenseApi.h"

#include "core/AppContext.h"
#include "core/backend/BackendClient.h"
#include "core/backend/Json.h"
#include "core/backend/ReplyReader.h"
#include "core/format/DateText.h"

#include <QJsonArray>

namespace shared::expenses {

namespace {

const QString kCategoriesKey = QStringLiteral("types_depense");

// An element that is not an object is read as an empty object, so one stray entry does not fail
// the whole list.
QList<ExpenseCategory> expenseCategoriesOf(const QJsonArray& list)
{
    QList<ExpenseCategory> categories;
    categories.reserve(list.size());
    for (const QJsonValue& element : list)
        categories.append(ExpenseCategory::fromJson(element.toObject()));
    return categories;
}

// The category page's rule: `message` must be text when given; an answer that does not accept the
// call (core::accepts, `success` JSON true as its own flag) is a refusal; a list that is there must be
// a list.
core::Outcome<CategoryList> readCategoryList(const core::Reply& reply)
{
    return core::readObject(reply).then([&](const QJsonObject& object) -> core::Outcome<CategoryList> {
        if (!core::envelopeAccepts(object))
            return core::textRefusal(reply, object);
        // The message is read only for its type check; its value is not used.
        return core::readText(object, QStringLiteral("message"))
            .then([&](const std::optional<QString>&) -> core::Outcome<CategoryList> {
                CategoryList read;
                const QJsonValue list = object.value(kCategoriesKey);
                // A missing or null list passes and gives an empty page, whereas a text or an
                // object under this key is a shape problem.
                if (!list.isArray() && !list.isUndefined() && !list.isNull())
                    return core::shapeProblem(reply, kCategoriesNotAList, core::ShapeFault::ListNotAList);
                if (list.isArray())
                    read.categories = expenseCategoriesOf(list.toArray());
                return read;
            });
    });
}

// The expense form's rule: the list when the answer accepts the call (`success` JSON true as its own
// flag) and it is a list; any other answer is a refusal.
core::Outcome<CategoryChoices> readCategoryChoices(const core::Reply& reply)
{
    return core::readObject(reply).then([&](const QJsonObject& object) -> core::Outcome<CategoryChoices> {
        const QJsonValue list = object.value(kCategoriesKey);
        // Whether the list is an array counts towards acceptance here, while readCategoryList
        // checks it separately afterwards.
        const core::Outcome<QJsonObject> accepted = core::envelopeAcceptance(reply, object, list.isArray());
        // The problem is passed on by itself because the two outcomes hold different value types.
        if (!accepted)
            return accepted.problem();
        return CategoryChoices{expenseCategoriesOf(list.toArray())};
    });
}

// The expense list's rule: a list when the answer accepts the call (`success` JSON true and `depenses`
// a list as its own flag), with a total that is a number when given; any other answer is a refusal,
// whose `message` must be text when given.
core::Outcome<ExpenseList> readExpenseList(const core::Reply& reply, const QString& idKey)
{
    return core::readObject(reply).then([&](const QJsonObject& object) -> core::Outcome<ExpenseList> {
        const QJsonValue list = object.value(QStringLiteral("depenses"));
        if (!core::envelopeAccepts(object, list.isArray()))
            return core::textRefusal(reply, object);
        // Checked before the rows are read: a total sent as text fails the whole reply, even if
        // its rows are good.
        const QJsonValue total = object.value(QStringLiteral("total_depenses"));
        if (!total.isUndefined() && !total.isNull() && !total.isDouble())
            return core::shapeProblem(reply, QStringLiteral("« total_depenses » n'est pas un nombre"));
        return core::readRecordsWith<Depense>(
                   reply, list.toArray(), QStringLiteral("une dépense n'est pas un objet"),
                   [&](const QJsonObject& json) { return Depense::fromJson(json, idKey); })
            .then([&](const QList<Depense>& depenses) {
                ExpenseList read;
                read.depenses = depenses;
                // The total is the server's figure, not a sum of the rows; when none can be read
                // it becomes the default amount.
                read.total = core::format::amountByValue(total).value_or(core::format::Money());
                return core::Outcome<ExpenseList>(read);
            });
    });
}

QByteArray expenseChurchBody(const QString& church)
{
    return core::JsonObjectWriter().add(QStringLiteral("eglise_locale"), church).toJson();
}

// Common end of the adding, saving and deleting calls. Unlike the lists, it does not pass
// core::readOnlyRequest(), since these calls change data.
void postExpenseAction(const QString& path, const QByteArray& body, QObject* context, Done<ActionReply> done)
{
    core::app().backend->postJson(path, body, context, [done = std::move(done)](const core::Reply& reply) {
        done(core::readActionReply(reply));
    });
}

} // namespace

ExpenseCategory ExpenseCategory::fromJson(const QJsonObject& json)
{
    ExpenseCategory category;
    category.id = core::jsonIdText(json.value(QStringLiteral("id")));
    // The label is kept in two forms: `libelle` is set only from a JSON text, while `choiceText`
    // takes whatever text form the value has, or stays empty.
    const QJsonValue libelle = json.value(QStringLiteral("libelle"));
    if (libelle.isString())
        category.libelle = libelle.toString();
    category.choiceText = core::textForm(libelle).value_or(QString());
    return category;
}

void listCategories(const QString& path, const QString& church, QObject* context, Done<CategoryList> done)
{
    core::app().backend->postJson(
        path, expenseChurchBody(church), context,
        [done = std::move(done)](const core::Reply& reply) { done(readCategoryList(reply)); },
        core::readOnlyRequest());
}

void listCategoryChoices(const QString& path, const QString& church, QObject* context,
                         Done<CategoryChoices> done)
{
    core::app().backend->postJson(
        path, expenseChurchBody(church), context,
        [done = std::move(done)](const core::Reply& reply) { done(readCategoryChoices(reply)); },
        core::readOnlyRequest());
}

void deleteCategory(const QString& path, const QString& id, const std::optional<QString>& church,
                    QObject* context, Done<ActionReply> done)
{
    core::JsonObjectWriter writer;
    writer.add(QStringLiteral("id_type_depense"), id);
    // Without a church the key is left out of the body, not sent empty.
    if (church)
        writer.add(QStringLiteral("eglise_locale"), *church);
    postExpenseAction(path, writer.toJson(), context, std::move(done));
}

void addCategory(const QString& path, const QString& libelle, const QString& church, QObject* context,
                 Done<ActionReply> done)
{
    const QByteArray body = core::JsonObjectWriter()
                                .add(QStringLiteral("libelle"), libelle)
                                .add(QStringLiteral("eglise_locale"), church)
                                .toJson();
    postExpenseAction(path, body, context, std::move(done));
}

void listExpenses(const QString& path, const QString& idKey, const QString& church,
                  const std::optional<QDate>& start, const std::optional<QDate>& end, QObject* context,
                  Done<ExpenseList> done)
{
    core::JsonObjectWriter body;
    body.add(QStringLiteral("eglise_locale"), church);
    // The bounds are independent: a start alone sends only `date_debut`, and with neither the body
    // holds just the church.
    if (start)
        body.add(QStringLiteral("date_debut"), core::format::wireDate(*start));
    if (end)
        body.add(QStringLiteral("date_fin"), core::format::wireDate(*end));
    // The reply arrives after this function has returned, so `idKey` is copied into the callback;
    // a captured reference could dangle.
    core::app().backend->postJson(
        path, body.toJson(), context,
        [idKey, done = std::move(done)](const core::Reply& reply) { done(readExpenseList(reply, idKey)); },
        core::readOnlyRequest());
}

// The request key is `id_depense` for every caller, even though the key the id was read under
// varies through `idKey`.
void deleteExpense(const QString& path, const QString& id, QObject* context, Done<ActionReply> done)
{
    postExpenseAction(path, core::JsonObjectWriter().add(QStringLiteral("id_depense"), id).toJson(), context,
                      std::move(done));
}

void saveExpense(const QString& path, const NewExpense& expense, QObject* context, Done<ActionReply> done)
{
    // The names sent differ from those read back: `date_depense` and `type_depense` here,
    // `dateDepense` and `typeDepense` in Depense::fromJson. The amount leaves as decimal text but
    // must come back as a JSON number.
    const QByteArray body = core::JsonObjectWriter()
                                .add(QStringLiteral("eglise_locale"), expense.church)
                                .add(QStringLiteral("montant"), expense.montant.decimalText())
                                .add(QStringLiteral("date_depense"), core::format::wireDate(expense.date))
                                .add(QStringLiteral("commentaire"), expense.commentaire)
                                .add(QStringLiteral("type_depense"), expense.type)
                                .toJson();
    postExpenseAction(path, body, context, std::move(done));
}

} // namespace shared::expenses
