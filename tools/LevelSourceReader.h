#pragma once

#include "tools/LevelWriter.h"

#include <string>

class KSVISpritePack;

// Reads the text form of a level, a statement a line ('#' starts a comment
// outside quotes and map rows):
//
//   theme egyptian          egyptian | space | underground | a number
//   picture Eg_Background   the background picture (none when absent)
//   camera 640 128
//   tile B Eg_TileBlock [mask=alpha|solid|none]
//                           a character for a sprite; alpha (the default):
//                           a 2 x 2 cell with a pixel of alpha >= 128 in the
//                           pack's first frame is solid
//   map                     rows of cells, a character each, '.' empty,
//   BBB...B                 up to a line "end"
//   end
//   far                     the far layer, the same way
//   object TYPE field=value ...
//                           TYPE: an id or the class name without C; root
//                           fields name action hp x y angle dropKind
//                           dropAmount, then the class's own (tools/
//                           LevelTypes.cpp); angles may be multiples of pi
//                           ("0.5pi"), texts are quoted
//   trailer playtime=0 score=0 enemies=auto reserved=0
//
// Objects are written list 0 first, then list 2, each in source order;
// enemies=auto (the default) counts the destructible enemies of list 0.
class CLevelSourceReader
{
public:
    // Without a pack the tile names go unchecked and mask=alpha is refused.
    explicit CLevelSourceReader(KSVISpritePack* pack) : m_pPack(pack) {}

    // False with "file:line: reason" in Error().
    bool Read(const std::string& text, const std::string& fileName, LevelFileContents& level);
    bool ReadFile(const std::string& path, LevelFileContents& level);
    const std::string& Error() const { return m_error; }

private:
    KSVISpritePack* m_pPack;
    std::string m_error;
};
