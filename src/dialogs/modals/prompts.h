#pragma once

#include "dialogs/modals/modal.h"

namespace lm {

class LMInput;
class LMTextArea;
namespace kit {
class Check;
}

/// Asks whether to save in the cloud or on this machine.
class PromptAskWhereToSave final : public Modal {
public:
    static inline const QString CLOUD = QStringLiteral("cloud"), LOCAL = QStringLiteral("local");
    /// The destination, and whether others may edit the file.
    using Choice = Callback<QString, bool>;

    /// The choice arrives 10 ms after the prompt has closed. `onCancel` runs for the cancel button and for Escape.
    static void show(Choice choice, bool askMakeEditable = false, const QString& title = {}, Callback<> onCancel = {});

    PromptAskWhereToSave(Choice choice, bool askMakeEditable, QString title);

private:
    void build() override;
    Ref<Object> buildEditableRow(double width);
    void choose(const QString& destination);

    Choice _choice;
    bool _asksMakeEditable;
    QString _title;
    Ref<kit::Check> _editable;
};

/// Asks for a name and a description. Its cancel button and Escape cancel it.
class PromptFileName final : public Modal {
public:
    /// The name as typed, and the description, which is null when blank.
    using SaveHandler = Callback<QString, QString>;

    /// The boxes start with what is proposed, which is what the handler gets unless it is changed: a description box
    /// that is emptied gives null.
    static void show(SaveHandler saveHandler, Callback<> cancelHandler = {}, const QString& proposedName = {},
                     const QString& proposedDescription = {});

    PromptFileName(SaveHandler saveHandler, QString proposedName, QString proposedDescription)
        : _saveHandler(std::move(saveHandler)), _proposedName(std::move(proposedName)),
          _proposedDescription(std::move(proposedDescription)) {}

private:
    void build() override;
    void save();

    SaveHandler _saveHandler;
    QString _proposedName, _proposedDescription;
    Ref<LMInput> _name;
    Ref<LMTextArea> _description;
};

/// One button for each option.
class MultipleChoice final : public Modal {
public:
    /// The option's index arrives 10 ms after the prompt has closed; a cancellation is not reported.
    static void show(Callback<int> choice, const QString& title, const QStringList& options);

    MultipleChoice(Callback<int> choice, QString title, QStringList options);

private:
    void build() override;

    Callback<int> _choice;
    QString _title;
    QStringList _options;
};

} // namespace lm
