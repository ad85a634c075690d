// The tray concentrations that vyr-sim takes from its command line.
#include <gtest/gtest.h>

#include "MeasurementStream.h"
#include "SimOptions.h"

using vyrsim::MeasurementStream;

namespace {
// Peak of the model at 40 % of the default 10 s reading, above the blank.
double Peak(const MeasurementStream& s, int position, int ch) {
    return s.ModelValue(position, ch, 1280, 320) - s.ModelValue(position, ch, 0, 320) ;
}
}  // namespace

TEST(SimOptions, ConcentrationsOfGivenPositionsOnly) {
    MeasurementStream s;
    ASSERT_TRUE(vyrsim::ApplyConcentrationOption(QStringLiteral("3=0.5,2"), s));
    ASSERT_TRUE(vyrsim::ApplyConcentrationOption(QStringLiteral("hand=1"), s));
    const double a = Peak(s, 3, 0);
    EXPECT_GT(a, 0);
    EXPECT_NEAR(Peak(s, 3, 1) / a, 4.0, 1e-9);   // B holds four times A's concentration
    EXPECT_DOUBLE_EQ(Peak(s, 3, 2), 0);          // channels not named hold none
    EXPECT_NEAR(Peak(s, MeasurementStream::HandPosition, 0) / a, 2.0, 1e-9);
    EXPECT_DOUBLE_EQ(Peak(s, 5, 0), 0);          // the default p units are gone
}

TEST(SimOptions, MalformedValuesSetNothing) {
    for (const char* bad : {"x=1", "3=", "3", "=1", "3=1,2,3,4,5", "3=-1", "300=1", "3=1,a"}) {
        SCOPED_TRACE(bad);
        MeasurementStream s;
        EXPECT_FALSE(vyrsim::ApplyConcentrationOption(QString::fromLatin1(bad), s));
        EXPECT_GT(Peak(s, 5, 0), 0);   // still the default model
    }
}
