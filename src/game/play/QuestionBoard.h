#pragma once

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/LayoutBinder.h"
#include "engine/Math.h"
#include "engine/Scheduler.h"

namespace manna {

class Button;
class Image;
class Node;
class ShowImagePanel;
class VerseRow;
struct AnsweredQuestion;
class Text;
struct LevelItem;

// The question of a play screen: its text, its picture (which a tap enlarges) and, after an
// answer, the right or wrong banner. Shared by the chapter game and the Challenge.
class QuestionBoard : public Behaviour {
public:
    static constexpr const char* kLayout = "QuestionBoard";
    static constexpr const char* kPictureDir = "LevelImages/";
    static constexpr int kGuideDrawOrder = 20;
    static constexpr int kDrawOrder = 1;

    bool isQuarnGame = false;  // this build has the special artwork for background theme 0
    bool IsShowTips = false;   // prefix text questions with a coloured label

    Image* ImgBack = nullptr;
    Image* ImageFrame = nullptr;
    Image* TipsImage = nullptr;
    Text* TextChapter = nullptr;  // what is being played (the chapter's name)
    Text* TextOrder = nullptr;    // the question's place in it, "2/3"
    Text* TextTips = nullptr;
    Text* TextTips2 = nullptr;
    Image* ImageTips = nullptr;
    Node* SpriteNet = nullptr;  // placeholder shown while or when a picture cannot be fetched
    Text* TextNet = nullptr;
    Image* ImgStates = nullptr;
    Text* TextStates = nullptr;
    Node* BigImageObject = nullptr;
    Button* BtBoard = nullptr;       // the board itself: enlarges the picture
    VerseRow* RevealLine = nullptr;  // the answered question's reference and report flag

    std::vector<std::string> BackSpr, BackFrameSpr, QuesSpr, RightSpr, WrongSpr;
    std::string Quarn_0_BackSpr, Quarn_0_BackFrameSpr, Quarn_0_BackQuesSpr;
    std::string Quarn_0_RightSpr, Quarn_0_WrongSpr;

    ShowImagePanel* m_ShowImagePanel = nullptr;
    int m_nOrder = 1;

    void Bind(LayoutBinder& binder);
    void Start();

    void Show(float fDelay, int nOrder);
    void ShowStates(bool right);
    void HideStates();
    // The reveal's reference line for the question just answered; hidden again by Show.
    void ShowReference(const AnsweredQuestion& question);
    void RefreshQuestionTheme();
    void SetInGuide(bool on);
    void OnClickBigImageButton();
    // Hides the enlarged picture when it is open.
    void HideImagePanel();

    // The packaged picture of a question picture name: "LevelImages/<name>" with the file's
    // extension (.svg, .png or .jpg) when the name has none; empty for a name that is not a
    // plain file name or has no picture.
    static std::string PictureSprite(const std::string& name);

private:
    void InitTips();
    ShowImagePanel* ImagePanel();

    Vec2 m_imageTipsLocalPos;
    Vec2 m_tipsFramePos;
    Vec2 m_revealLinePos;
    CallId m_showCall = kNoCall;
    // The picture of the question shown: a picture that arrives for an earlier one is ignored.
    std::string m_pictureName;
};

template <>
inline constexpr std::string_view kBindTypeName<QuestionBoard> = "QuestionBoard";

}  // namespace manna
