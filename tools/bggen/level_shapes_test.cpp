#include "level_shapes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::vector<level::Piece> read(const char* xml) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml));
    return level::backgroundPieces(doc);
}

const char* kBody = "<body><type>%d</type><id>1</id><locationX>30</locationX><locationY>15</locationY>"
                    "<sizeX>30</sizeX><sizeY>30</sizeY><angle>0</angle><bodyFigureType>1</bodyFigureType>"
                    "<isStatic>%d</isStatic></body>";

std::string doc(int type, int isStatic) {
    char buf[512];
    std::snprintf(buf, sizeof buf, kBody, type, isStatic);
    return std::string("<map>") + buf + "</map>";
}

}  // namespace

TEST(LevelShapes, OnlyGroundAndHiddenErasersArePainted) {
    struct Case { int type, isStatic; bool painted; } cases[] = {
        {101, 1, true}, {101, 0, true},    // ground always: it has no picture of its own
        {104, 3, true}, {104, 0, false},   // an eraser only when hidden
        {105, 0, false}, {2, 0, false}, {4, 0, false}, {0, 1, false},
    };
    for (const auto& c : cases) {
        auto pieces = read(doc(c.type, c.isStatic).c_str());
        EXPECT_EQ(pieces.size(), c.painted ? 1u : 0u) << c.type << " " << c.isStatic;
    }
}

TEST(LevelShapes, PolygonIsPlacedLikeTheLevelReaderPlacesItsBody) {
    auto pieces = read(
        "<map><body><type>104</type><id>7</id><locationX>3</locationX><locationY>0</locationY>"
        "<sizeX>30</sizeX><sizeY>30</sizeY><angle>-1.5707963267948966</angle><bodyFigureType>8</bodyFigureType>"
        "<isStatic>1</isStatic>"
        "<vertSprCoordX>0</vertSprCoordX><vertSprCoordY>0</vertSprCoordY>"
        "<vertSprCoordX>30.9</vertSprCoordX><vertSprCoordY>0</vertSprCoordY>"
        "<vertSprCoordX>30</vertSprCoordX><vertSprCoordY>-15.7</vertSprCoordY>"
        "<shapes><vertShapesCoordX>0</vertShapesCoordX></shapes></body></map>");
    ASSERT_EQ(pieces.size(), 1u);
    const auto& p = pieces[0];
    EXPECT_EQ(p.kind, level::Kind::HiddenEraser);
    EXPECT_EQ(p.figure, level::Figure::Polygon);
    EXPECT_DOUBLE_EQ(p.x, 4.0);          // 3 design units
    EXPECT_DOUBLE_EQ(p.y, 425.0);        // on the baseline
    EXPECT_DOUBLE_EQ(p.angle, M_PI / 2);  // stored angles turn the other way on screen
    ASSERT_EQ(p.outline.size(), 3u);
    EXPECT_DOUBLE_EQ(p.outline[1].x, 40.0);  // 30.9 truncates to 30 before scaling
    EXPECT_DOUBLE_EQ(p.outline[2].y, 20.0);  // design y up, screen y down; -15.7 truncates to -15
}

TEST(LevelShapes, PrimitivesAndFaultyRecordsAreHandled) {
    auto pieces = read(
        "<map>"
        "<body><type>101</type><locationX>240</locationX><locationY>30</locationY><sizeX>60</sizeX>"
        "<sizeY>60</sizeY><bodyFigureType>2</bodyFigureType><isStatic>1</isStatic></body>"
        "<body><type>101</type><locationX>10</locationX><bodyFigureType>3</bodyFigureType><isStatic>1</isStatic></body>"
        "<body><type>101</type><bodyFigureType>8</bodyFigureType><vertSprCoordX>1</vertSprCoordX></body>"
        "<body><type>101</type><bodyFigureType>1</bodyFigureType><sizeX>x</sizeX></body>"
        "</map>");
    // Only the circle is drawable: an unknown figure, a polygon without an outline and a box of
    // no size (its unreadable size reads as 0) are left out.
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].figure, level::Figure::Circle);
    EXPECT_DOUBLE_EQ(pieces[0].x, 320.0);
    EXPECT_DOUBLE_EQ(pieces[0].y, 385.0);
    EXPECT_DOUBLE_EQ(pieces[0].width, 80.0);
}
