/*
 * Checks the exact text that JSON is written as, and that reading rejects wrong types instead of
 * converting them, naming the member at fault.
 */
#include "base/Json.h"

#include "support/base/Expectations.h"

namespace brumelo::test {
namespace {

TEST(Json, WritesTheStoredForm)
{
    // Members come out sorted by key whatever order they were given in, and slashes are escaped.
    const QJsonObject object{{"b", QJsonArray{1, 0.25, true}}, {"a", "ä/\"\n\x01"}};
    EXPECT_EQ(writeJson(object, JsonStyle::compact), R"({"a":"ä\/\"\n\u0001","b":[1,0.25,true]})");
    EXPECT_EQ(writeJson(QJsonObject{{"01", "A"}, {"02", QJsonArray{1}}}, JsonStyle::pretty),
              "{\n  \"01\" : \"A\",\n  \"02\" : [\n    1\n  ]\n}");
}

TEST(Json, ReadsStrictlyAndNamesTheMember)
{
    const Json json =
        Json::parse(R"({"name": 3, "half": 0.5, "none": null, "date": 86400.5, "list": ["a"]})");
    EXPECT_THAT(errorOf([&] { json["name"].text(); }), HasText("„name“ nicht das richtige Format"));
    EXPECT_THAT(errorOf([&] { json["id"].uuid(); }), HasText("„id“ fehlt"));
    EXPECT_THROW(json["half"].integer(), JsonError);
    // Only null counts as absent here; a value of the wrong type still throws.
    EXPECT_THROW(json["name"].optional(&Json::text), JsonError);
    EXPECT_THROW(Json::parse("{"), JsonError);

    EXPECT_FALSE(json["none"].optional(&Json::text));
    EXPECT_THAT(json["list"].list(&Json::text), testing::ElementsAre("a"));
    // Dates are seconds since the start of 2001 in UTC, so 86400.5 is one day and half a second
    // later.
    EXPECT_EQ(json["date"].date().toUTC().toString(Qt::ISODateWithMs), "2001-01-02T00:00:00.500Z");
    EXPECT_EQ(toJsonDate(json["date"].date()), 86400.5);
}

} // namespace
} // namespace brumelo::test
