#pragma once

#include <optional>
#include <string>

// A learnt message as the panel's fields take it, in the notation of the view when it was learnt.
struct LearntMessage
{
    std::string strMidi; // the press's message of a press and release, else the last one
    // Set for a press and release, whose values go into the two value fields.
    bool bPressRelease = false;
    std::string strReleased;
    std::string strPressed;
};

// What the property panel asks of learning mode. User-interface thread only.
class ILearntMessages
{
public:
    virtual ~ILearntMessages() = default;
    ILearntMessages(const ILearntMessages&) = delete;
    ILearntMessages& operator=(const ILearntMessages&) = delete;

    // The message learnt since the last selection, while the popup shows it; none otherwise.
    // Either way no message waits afterwards.
    virtual std::optional<LearntMessage> TakeLearntMessage() = 0;
    // The value a focused value field takes while learning (bFirst: the first field); empty when
    // there is none.
    virtual std::string LearntValue(bool bFirst) const = 0;
    // The notation changed: while learning, the learnt texts are emptied and the popup shows so.
    virtual void ClearLearntTexts() = 0;

protected:
    ILearntMessages() = default;
};
