/*
 * Declares the local church's version of the shared expense category page, which overrides only
 * the failure wording and the creation of the entry form.
 */
#pragma once

#include "shared/expenses/ExpenseCategoryListPage.h"

namespace finances {

// The local church's expense categories.
class ListeTypeDepenseScreen : public shared::ExpenseCategoryListPage {
    Q_OBJECT
public:
    explicit ListeTypeDepenseScreen(QWidget* parent = nullptr);

protected:
    QString loadFailureText(const core::Problem& problem) const override;
    QString deleteFailureText(const core::Problem& problem) const override;
    QWidget* makeEntryForm() const override;
};

} // namespace finances
