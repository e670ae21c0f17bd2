/*
 * Deleting the anchor, early or with its owner, makes each Liveness false.
 */
#include "core/lifeline.h"

namespace kestrova {

Lifeline::Lifeline(QObject* owner) : _anchor(new QObject(owner)) {}

Lifeline::~Lifeline() {
    end();
}

void Lifeline::end() {
    delete _anchor.data();
}

}  // namespace kestrova
