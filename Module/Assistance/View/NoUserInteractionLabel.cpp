#include "Module/Assistance/View/NoUserInteractionLabel.h"

NoUserInteractionLabel::NoUserInteractionLabel(QWidget* parent) : CustomLabel(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}
