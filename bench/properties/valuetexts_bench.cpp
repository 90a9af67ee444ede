// Adding value texts to one property object's list and showing each value through it, at
// growing lengths of the list: each text added looks for an entry of its key first, each value
// shown looks its text up. The catalogue adds thousands this way when the program starts and
// when a read builds the panel's devices. The run ends with the growth per doubling.

#include <benchmark/benchmark.h>

#include <QStringList>

#include "model/properties/vexo/propvexozone.h"

namespace {

void BM_AddAndShowValueTexts(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  QStringList values;
  QStringList texts;
  for (int i = 0; i < count; ++i) {
    values << QStringLiteral("Value%1").arg(i);
    texts << QStringLiteral("Text %1").arg(i);
  }
  const QString property = QStringLiteral("Zone_Type");
  for (auto _ : state) {
    TPropVexoZone object;
    for (int i = 0; i < count; ++i) object.AddValueDisplayStr(property, values[i], texts[i]);
    // Each again, as a catalogue's second list for the same property does.
    for (int i = 0; i < count; ++i) object.AddValueDisplayStr(property, values[i], texts[i]);
    for (int i = 0; i < count; ++i)
      if (object.DisplayValue(property, values[i]) != texts[i]) state.SkipWithError("wrong text");
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AddAndShowValueTexts)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
