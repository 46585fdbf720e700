#pragma once

#include "shared/PageKit.h"
#include "shared/expenses/Expense.h"

#include "core/backend/Outcome.h"
#include "core/format/Money.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The expense and expense-category endpoints. Each family names its own paths; the calls and the way
// their answers are read are the same. Each call sends one request and hands its outcome to `done`,
// which runs once while `context` lives; the wording of a problem belongs to the page.
namespace shared::expenses {

template <typename T> using Done = std::function<void(const core::Outcome<T>& outcome)>;

// One category of the list answer. An element that is no object reads as a category with nothing.
struct ExpenseCategory {
    std::optional<QString> id;      // text or a number, as text
    std::optional<QString> libelle; // when the label is text
    QString choiceText;             // the label as text (numbers too), empty when none

    static ExpenseCategory fromJson(const QJsonObject& json);
};

// The Shape problem of a successful list answer whose `types_depense` is there but no list (its
// Problem::shapeFault is ListNotAList).
inline const QString kCategoriesNotAList = QStringLiteral("« types_depense » n'est pas une liste");

// The category list as the category page reads it: `message` must be text when given; an answer that
// does not accept the call is a Refused problem; a list that is missing or null is no list
// (categories none).
struct CategoryList {
    std::optional<QList<ExpenseCategory>> categories; // set when the list is there
};
void listCategories(const QString& path, const QString& church, QObject* context, Done<CategoryList> done);

// The category list as the expense form reads it: the categories when `success` is true and the list
// is a list; any other answer is a Refused problem.
struct CategoryChoices {
    QList<ExpenseCategory> categories;
};
void listCategoryChoices(const QString& path, const QString& church, QObject* context,
                         Done<CategoryChoices> done);

// Deletes a category; the church goes out beside the id when given.
void deleteCategory(const QString& path, const QString& id, const std::optional<QString>& church,
                    QObject* context, Done<ActionReply> done);
void addCategory(const QString& path, const QString& libelle, const QString& church, QObject* context,
                 Done<ActionReply> done);

// The expenses of a church, between optional bounds (an unset bound is left out). An answer that
// carries no list (`success` not true or `depenses` no list) is a Refused problem. An empty answer is
// a NotJson problem with an empty body.
struct ExpenseList {
    QList<Depense> depenses;
    core::format::Money total;
};
void listExpenses(const QString& path, const QString& idKey, const QString& church,
                  const std::optional<QDate>& start, const std::optional<QDate>& end, QObject* context,
                  Done<ExpenseList> done);

void deleteExpense(const QString& path, const QString& id, QObject* context, Done<ActionReply> done);

struct NewExpense {
    QString church;
    core::format::Money montant; // sent as its decimal text
    QDate date;
    QString commentaire;
    QString type;
};
void saveExpense(const QString& path, const NewExpense& expense, QObject* context, Done<ActionReply> done);

} // namespace shared::expenses
