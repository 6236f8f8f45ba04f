// What the picture of ccdf means, in words and numbers: the peak criterion in dB above the average
// power, the percentage of time the trace on the screen spends at or above it (what the dot shows, as
// the readout gives it where there is one) and every point plotted on that trace, from the program's own
// counts. It reads the program's state and draws nothing; the drawing code knows nothing of it.
#include "controller.h"
#include "criterion_marker.h"
#include "describing.h"
#include "power_display.h"

static double decibelsOf(double criterion) {
    return decibelsPerColumn * criterion;
}

// The percentage of time that the dot of `point` plots, as the readout prints it at the initial
// criterion (the only one with a readout), else to three significant figures.
static DescribedValue percentageOf(const PlottedPoint& point) {
    const double percentage = plottedFraction(point.samplesAtOrAbove) * 100;
    if (point.criterion == 1.0) {
        return shownValue(percentage, withDecimalSeparator(formatted("%.1f", percentage)));
    }
    return drawnValue(percentage);
}

static std::string pointWords(const PlottedPoint& point) {
    return formatted(tr("%s dB (%s %%)"), threeFigures(decibelsOf(point.criterion)).c_str(),
                     percentageOf(point).shown.c_str());
}

// The points plotted, from the first criterion to the last, as the end of a sentence.
static std::string plottedWords() {
    if (plottedPointCount == 1) {
        return tr("1 point plotted");
    }
    return formatted(tr("%d points plotted, from %s to %s"), plottedPointCount,
                     pointWords(plottedPoints[0]).c_str(),
                     pointWords(plottedPoints[plottedPointCount - 1]).c_str());
}

void describePicture(PictureDescription& description) {
    // Null before the first paint, and after F1 until the paint that plots it on the next trace (a
    // minimised window is not painted).
    const PlottedPoint* current = plottedPointAt(peakCriterion);
    const std::string criterion = threeFigures(decibelsOf(peakCriterion));
    const std::string samples = formatted(tr("of %d"), traceSampleCount);

    if (plottedPointCount == 0) {
        description.summary =
            formatted(tr("No trace has been drawn yet; the peak criterion is %s dB above the average power."),
                      criterion.c_str());
        description.status = tr("No trace yet.");
    } else if (current == nullptr) {
        description.summary =
            formatted(tr("Peak criterion %s dB above the average power, plotted at the next paint on "
                         "a new trace; %s on the trace on the screen."),
                      criterion.c_str(), plottedWords().c_str());
        description.status =
            formatted(tr("Peak criterion %s dB, plotted at the next paint."), criterion.c_str());
    } else {
        const std::string percentage = percentageOf(*current).shown;
        description.summary = formatted(
            tr("Peak criterion %s dB above the average power: the trace on the screen is at or above it %s "
               "%% of the time (%d of %d samples); %s."),
            criterion.c_str(), percentage.c_str(), current->samplesAtOrAbove, traceSampleCount,
            plottedWords().c_str());
        // A new dot shows no text in the picture (but at the initial criterion).
        description.status =
            formatted(tr("Point at %s dB: %s %% of the time."), criterion.c_str(), percentage.c_str());
    }

    const DescribedValue notPlotted =
        wordsValue(plottedPointCount == 0 ? tr("no trace") : tr("not plotted yet"));
    description.quantities = {
        tr("CCDF now"),
        columnsOf({{tr("Current peak criterion"), tr("dB above the average power")},
                   {tr("Current peak criterion"), tr("divisions above the average line")},
                   {tr("Current time at or above the criterion"), "%"},
                   {tr("Current samples at or above the criterion"), samples.c_str()},
                   {tr("Points plotted"), ""}}),
        {{drawnValue(decibelsOf(peakCriterion)), drawnValue(peakCriterion),
          current != nullptr ? percentageOf(*current) : notPlotted,
          current != nullptr ? countValue(current->samplesAtOrAbove) : notPlotted,
          countValue(plottedPointCount)}}};

    description.table = {tr("Points plotted on the trace on the screen"),
                         columnsOf({{tr("Peak criterion"), tr("dB above the average power")},
                                    {tr("Peak criterion"), tr("divisions above the average line")},
                                    {tr("Time at or above the criterion"), "%"},
                                    {tr("Samples at or above the criterion"), samples.c_str()}}),
                         {}};
    for (int i = 0; i < plottedPointCount; ++i) {
        const PlottedPoint& point = plottedPoints[i];
        description.table.rows.push_back({drawnValue(decibelsOf(point.criterion)),
                                          drawnValue(point.criterion), percentageOf(point),
                                          countValue(point.samplesAtOrAbove)});
    }
}
