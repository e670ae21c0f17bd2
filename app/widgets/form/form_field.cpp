/*
 * Validates every FormField under root, calling each even after a failure so every error shows.
 */
#include "widgets/form/form_field.h"

namespace kestrova {

bool validateForm(QWidget* root) {
    if (root == nullptr)
        return true;
    bool valid = true;
    for (FormField* field : root->findChildren<FormField*>())
        valid = field->validate() && valid;
    return valid;
}

}  // namespace kestrova
