// A picture's description as CSV and JSON: numbers that read back as the same double in the fewest of 15
// to 17 digits, the CSV's header with units, its rows each beginning with the quantities, RFC 4180
// quoting and an infinity as an empty field; the JSON's strings escaped and an infinity as null.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>

#include "backends/description_data.h"

namespace modlab {
namespace {

TEST(DescriptionData, NumbersAreTheShortestOf15To17DigitsThatReadBackTheSame) {
    const std::pair<double, const char*> cases[] = {
        {0.25, "0.25"},
        {0.1, "0.1"},
        {286, "286"},
        {-2.3255, "-2.3255"},
        {1e-07, "1e-07"},
        {28.6, "28.6"},
        {-0.0, "-0"},
        {1.0000000000000002, "1.0000000000000002"},
        {1.7000000000000006, "1.7000000000000006"},
        {0.7651976865579666, "0.7651976865579666"},
        {1.9816482028036034e-11, "1.9816482028036034e-11"},
        {123456789012345680.0, "1.2345678901234568e+17"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(dataNumber(value), text);
    }
    std::mt19937_64 random(1);
    for (int i = 0; i < 10000; ++i) {
        const double value =
            std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 200) - 150);
        const std::string text = dataNumber(random() % 2 == 0 ? value : -value);
        EXPECT_EQ(std::fabs(std::strtod(text.c_str(), nullptr)), value) << text;
        EXPECT_EQ(text.find(','), std::string::npos);
    }
}

PictureDescription twoRows() {
    PictureDescription d;
    d.summary = "Say \"hi\"\n";
    d.status = "Paused.";
    d.quantities = {"Now",
                    {{"Index", ""}, {"State", ""}},
                    {{{"1.00", 1.0000000000000002, true}, {"paused, for now", 0, false}}}};
    d.table = {"Lines",
               {{"Order", ""}, {"Level", "dB"}},
               {{{"0", 0, true}, {"0", 0, true}}, {{"1", 1, true}, {"-infinity", -INFINITY, true}}}};
    return d;
}

TEST(DescriptionData, CsvHasAHeaderWithUnitsAndARowForEachRowOfTheTable) {
    EXPECT_EQ(descriptionCsv(twoRows()),
              "Index,State,Order,Level (dB)\r\n"
              "1.0000000000000002,\"paused, for now\",0,0\r\n"
              "1.0000000000000002,\"paused, for now\",1,\r\n");
    PictureDescription alone = twoRows();
    alone.table = {};
    alone.quantities.columns[1].name = "Say \"when\"";
    EXPECT_EQ(descriptionCsv(alone),
              "Index,\"Say \"\"when\"\"\"\r\n1.0000000000000002,\"paused, for now\"\r\n");
}

TEST(DescriptionData, JsonHoldsTheWordsAndTheValues) {
    EXPECT_EQ(
        descriptionJson(twoRows()),
        "{\"summary\": \"Say \\\"hi\\\"\\u000a\",\n"
        " \"status\": \"Paused.\",\n"
        " \"quantities\": {\"caption\": \"Now\",\n"
        "   \"columns\": [{\"name\": \"Index\", \"unit\": \"\"}, {\"name\": \"State\", \"unit\": \"\"}],\n"
        "   \"rows\": [\n"
        "    [{\"value\": 1.0000000000000002, \"shown\": \"1.00\"}, "
        "{\"value\": \"paused, for now\", \"shown\": \"paused, for now\"}]\n"
        "   ]},\n"
        " \"table\": {\"caption\": \"Lines\",\n"
        "   \"columns\": [{\"name\": \"Order\", \"unit\": \"\"}, {\"name\": \"Level\", \"unit\": \"dB\"}],\n"
        "   \"rows\": [\n"
        "    [{\"value\": 0, \"shown\": \"0\"}, {\"value\": 0, \"shown\": \"0\"}],\n"
        "    [{\"value\": 1, \"shown\": \"1\"}, {\"value\": null, \"shown\": \"-infinity\"}]\n"
        "   ]}}\n");
    EXPECT_EQ(descriptionJson(PictureDescription{}),
              "{\"summary\": \"\",\n \"status\": \"\",\n"
              " \"quantities\": {\"caption\": \"\",\n   \"columns\": [],\n   \"rows\": []},\n"
              " \"table\": {\"caption\": \"\",\n   \"columns\": [],\n   \"rows\": []}}\n");
}

}  // namespace
}  // namespace modlab
