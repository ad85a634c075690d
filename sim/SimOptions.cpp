/*
 * Parses one concentration option and touches the stream only after every part has parsed, so a
 * malformed value changes nothing.
 */
#include "SimOptions.h"

#include <QStringList>

#include "MeasurementStream.h"

namespace vyrsim {

bool ApplyConcentrationOption(const QString& value, MeasurementStream& stream) {
    const int eq = value.indexOf(QLatin1Char('='));
    // A missing '=' or one at the start gives false.
    if (eq <= 0) return false;
    const QString where = value.left(eq).trimmed();
    int position = 0;
    if (where.compare(QLatin1String("hand"), Qt::CaseInsensitive) == 0) {
        position = MeasurementStream::HandPosition;
    } else {
        bool ok = false;
        position = where.toInt(&ok);
        if (!ok || position < 0 || position > 255) return false;
    }
    const QStringList parts = value.mid(eq + 1).split(QLatin1Char(','));
    if (parts.isEmpty() || parts.size() > 4) return false;
    double conc[4] = {0, 0, 0, 0};
    for (int ch = 0; ch < parts.size(); ++ch) {
        bool ok = false;
        conc[ch] = parts[ch].trimmed().toDouble(&ok);
        if (!ok || conc[ch] < 0) return false;
    }
    // All four channels are written, unnamed ones as 0: "5=1.5,2" sets 1.5, 2, 0, 0 at position 5.
    for (int ch = 0; ch < 4; ++ch) stream.SetConcentration(position, ch, conc[ch]);
    return true;
}

}  // namespace vyrsim
