/*
 * Declares the youth expense category page, which leaves the list to its shared base and overrides
 * only the failure wording and the creation of the entry form.
 */
#pragma once

#include "shared/expenses/ExpenseCategoryListPage.h"

namespace youth {

// The youth organisation's expense categories.
class ListeTypeDepenseScreenYULMARO : public shared::ExpenseCategoryListPage {
    Q_OBJECT
public:
    explicit ListeTypeDepenseScreenYULMARO(QWidget* parent = nullptr);

protected:
    QString loadFailureText(const core::Problem& problem) const override;
    QString deleteFailureText(const core::Problem& problem) const override;
    QWidget* makeEntryForm() const override;
};

} // namespace youth
