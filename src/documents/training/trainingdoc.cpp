/*
 * Binds the generic document loader to the training macro types.
 */
#include "documents/training/trainingdoc.h"

namespace trainingdoc {

TXMLTrainingType LoadTraining(const QString& fileName) {
  return loadDocument<TXMLTrainingType>(fileName, "Training");
}

}  // namespace trainingdoc
