// Text fields: a tap gives the focus, typing adds whole characters (Turkish
// letters too), a backspace takes the whole last one, a password shows only
// bullets, Return submits and Tab moves on, and the caret blinks after the
// text and stays in the field when the text outgrows it.

#include "UiFixture.h"

#include "platform/ui/UiCollider.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSprite.h"
#include "platform/ui/UiTextField.h"

using namespace kav;

namespace {

class TextField : public UiTest {
protected:
    // A field at `at` of 300 × 50 with its label and caret, as screens build it.
    UiTextField* MakeField(const std::string& name, Vector2 at) {
        GameObject* box = Make(name, at);
        box->AddComponent<UiSprite>()->size = {300, 50};
        box->AddComponent<UiCollider>();
        auto* field = box->AddComponent<UiTextField>();
        field->width = 260;
        auto* label = Make(name + "Text", {-130, 0}, box)->AddComponent<UiLabel>();
        label->pivot = {0, 0.5f};
        label->fontSize = 24;
        field->label = label;
        field->caret = Make(name + "Caret", {-130, 0}, box)->AddComponent<UiSprite>();
        field->caret->size = {3, 30};
        return field;
    }
    void Type(const std::string& text) {
        input.Type(text);
        Frames(1);
    }
    void Backspace() {
        input.PressKey(Key::Backspace);
        Frames(2);
    }
    std::string Shown(UiTextField* field) { return field->label->text(); }
};

UiTextField* submitted = nullptr;
void Submitted(UiTextField* field) { submitted = field; }

TEST_F(TextField, ATapFocusesAndOnlyTheFocusedFieldTakesTyping) {
    UiTextField* name = MakeField("Name", {0, 100});
    UiTextField* other = MakeField("Other", {0, -100});
    Frames(1);
    Type("lost");
    EXPECT_EQ(name->text(), "");
    Tap({0, 100});
    Frames(2);
    EXPECT_TRUE(name->isFocused());
    Type("Ayşe");
    EXPECT_EQ(name->text(), "Ayşe");
    EXPECT_EQ(other->text(), "");
    Tap({0, -100});
    Frames(2);
    EXPECT_FALSE(name->isFocused());
    Type("İğdır");
    EXPECT_EQ(other->text(), "İğdır");
    EXPECT_EQ(name->text(), "Ayşe");
}

TEST_F(TextField, BackspaceTakesTheWholeLastCharacterInTheOrderTyped) {
    UiTextField* field = MakeField("Name", {});
    Frames(1);
    field->Focus();
    Type("Öz😀ş");
    Backspace();
    EXPECT_EQ(field->text(), "Öz😀");
    Backspace();
    EXPECT_EQ(field->text(), "Öz");
    // Typed, erased and typed again between two frames.
    input.Type("ab");
    input.PressKey(Key::Backspace);
    input.Type("c");
    Frames(2);
    EXPECT_EQ(field->text(), "Özac");
    Backspace();
    Backspace();
    Backspace();
    Backspace();
    Backspace();
    EXPECT_EQ(field->text(), "");  // more backspaces than characters
}

TEST_F(TextField, KeepsToItsLengthAndDropsControlCharacters) {
    UiTextField* field = MakeField("Name", {});
    field->maxCharacters = 5;
    Frames(1);
    field->Focus();
    Type("çğ\t\x01ı");
    Type("öşüÇ");
    EXPECT_EQ(field->text(), "çğıöş");
    EXPECT_EQ(field->characterCount(), 5);
    field->SetText("a\xff\xfe" "bc");  // bytes that are no UTF-8 are dropped
    EXPECT_EQ(field->text(), "abc");
}

TEST_F(TextField, APasswordShowsOneBulletPerCharacter) {
    UiTextField* field = MakeField("Password", {});
    field->masked = true;
    Frames(1);
    field->Focus();
    Type("şifre12");
    EXPECT_EQ(field->text(), "şifre12");
    std::string bullets;
    for (int i = 0; i < 7; ++i) bullets += UiTextField::MASK_CHARACTER;
    EXPECT_EQ(Shown(field), bullets);
    EXPECT_EQ(UiSystem::FindDrawn("PasswordText")->text.find("ş"), std::string::npos);
}

TEST_F(TextField, ReturnSubmitsAndTabMovesTheFocus) {
    UiTextField* name = MakeField("Name", {0, 100});
    UiTextField* password = MakeField("Password", {0, -100});
    name->next = password;
    submitted = nullptr;
    name->onSubmit.Subscribe(&Submitted);
    Frames(1);
    name->Focus();
    input.PressKey(Key::Tab);
    Frames(1);
    EXPECT_TRUE(password->isFocused());
    EXPECT_EQ(submitted, nullptr);
    name->Focus();
    input.PressKey(Key::Return);
    Frames(1);
    EXPECT_EQ(submitted, name);
    name->onSubmit.Unsubscribe(&Submitted);
}

TEST_F(TextField, TheCaretBlinksAfterTheTextAndStaysInTheField) {
    UiTextField* field = MakeField("Name", {});
    Frames(1);
    GameObject* caret = field->caret->gameObject();
    EXPECT_FALSE(caret->activeSelf());  // no focus, no caret
    field->Focus();
    Type("abc");
    Frames(1);
    ASSERT_TRUE(caret->activeSelf());
    const float afterText = caret->transform.localPosition().x;
    EXPECT_GT(afterText, -130 + field->label->size.x - 1);
    EXPECT_LT(afterText, -130 + field->label->size.x + 10);
    RunFor(UiTextField::CARET_BLINK_SECONDS + 0.1f);
    EXPECT_FALSE(caret->activeSelf());
    RunFor(UiTextField::CARET_BLINK_SECONDS);
    EXPECT_TRUE(caret->activeSelf());

    Type("a text far longer than the field is wide");
    Frames(2);
    const float labelWidth = field->label->size.x;
    ASSERT_GT(labelWidth, field->width);
    // The end stays in view: the label slides left, the caret at the field's end.
    EXPECT_NEAR(field->label->transform().localPosition().x, -130 - (labelWidth - field->width), 0.5f);
    EXPECT_NEAR(caret->transform.localPosition().x, -130 + field->width + 3, 0.5f);
}

TEST(Utf8, CountsAndFindsWholeCharacters) {
    EXPECT_EQ(Utf8::Count("aşİ😀"), 4);
    EXPECT_EQ(Utf8::LastCharacterBytes("aş"), 2u);
    EXPECT_EQ(Utf8::LastCharacterBytes("a😀"), 4u);
    EXPECT_EQ(Utf8::LastCharacterBytes("a\x80"), 1u);  // a stray continuation byte goes alone
    EXPECT_EQ(Utf8::LastCharacterBytes(""), 0u);
}

}  // namespace
