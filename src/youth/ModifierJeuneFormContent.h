#pragma once

#include "youth/JeuneForm.h"

#include "youth/Jeune.h"

namespace core::ui {
class ChoiceField;
class FilledTextField;
} // namespace core::ui

namespace youth {

// The youth modification form ("Modifier le Jeune"): opens filled with the row the register
// received, sends every field again through YULMARO/Modifier_jeune.php (a new photo only when one
// was picked) and closes its dialog with true once saved.
class ModifierJeuneFormContent : public JeuneForm {
    Q_OBJECT
public:
    explicit ModifierJeuneFormContent(const Jeune& jeune, QWidget* parent = nullptr);

    // The stored photo's address, as the circle shows it (none without a photo).
    std::optional<QUrl> storedPhotoUrl() const;

protected:
    void submit() override;

private:
    void _initializeControllers();
    void _modifierJeune();

    Jeune m_jeune;
    QString m_storedPhoto;
    core::ui::FilledTextField* m_nomController = nullptr;
    core::ui::FilledTextField* m_prenomController = nullptr;
    core::ui::ChoiceField* m_civilite = nullptr;
    core::ui::FilledTextField* m_professionController = nullptr;
    core::ui::FilledTextField* m_telephoneController = nullptr;
    core::ui::FilledTextField* m_domicileController = nullptr;
    core::ui::FilledTextField* m_responsabiliteController = nullptr;
    core::ui::ChoiceField* m_baptise = nullptr;
};

} // namespace youth
