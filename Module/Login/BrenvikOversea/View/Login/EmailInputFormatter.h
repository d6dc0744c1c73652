#pragma once

#include <QValidator>

// The e-mail field's formatter: an edit that would leave a character no address holds is refused whole.
class EmailInputFormatter final : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override;
};
