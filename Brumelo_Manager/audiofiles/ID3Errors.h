/*
 * Defines the failures of writing tags and of embedding covers as two separate exception types,
 * each an enum of cases with a class that carries the case and its text. Names that occur in both
 * enums are still distinct values, so a handler must catch the type it means.
 */
#pragma once

#include "base/Error.h"

namespace brumelo {

enum class ID3MetadataErrorCase {
    verificationFailed,
    unsupportedCompressedV22,
    unsupportedV22Frame,
    unsupportedID3Flags,
    invalidID3Tag,
    tagTooLarge,
};

class ID3MetadataError : public CasedError<ID3MetadataErrorCase>
{
public:
    using enum ID3MetadataErrorCase;

    /// `verificationFailed` names a file, `unsupportedV22Frame` a frame.
    explicit ID3MetadataError(ID3MetadataErrorCase errorCase, const QString &name = {});
};

enum class CoverMetadataErrorCase {
    unsupportedV22Frame,
    missingAudioFile,
    invalidAudioFile,
    invalidImage,
    unsupportedID3Version,
    unsupportedExtendedHeader,
    unsupportedID3Flags,
    invalidID3Tag,
    imageTooLarge,
};

class CoverMetadataError : public CasedError<CoverMetadataErrorCase>
{
public:
    using enum CoverMetadataErrorCase;

    /// Only `unsupportedV22Frame` names a frame.
    explicit CoverMetadataError(CoverMetadataErrorCase errorCase, const QString &frameID = {});
};

} // namespace brumelo
