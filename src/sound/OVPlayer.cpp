/*
 * Feeds one looping device buffer from a mixer that draws on three Ogg streams. Opening and
 * playing only change stream and mixer state; the sound itself moves when the buffer asks for a
 * refill and WaveUpdate passes on the mixer's next block. Effects and master volume bypass the
 * mixer and go straight to the device, and without a device they do nothing.
 */
#include "sound/OVPlayer.h"

#include "framework/StgLoaders.h"
#include "framework/YStorage.h"

TOVPlayer::TOVPlayer(TDDSD* DDSD, int ChannelIndex, const TVorbisFileFuncs* Lib)
    : Mixer(kBufferBytes, 4), ddsd_(DDSD), channelIndex_(ChannelIndex) {
  for (auto& s : streams_) s = std::make_unique<TOggData>(kBufferBytes, Lib);
  wave_ = std::make_unique<TDDSDWaveData>(DDSD, 44100, 16, true, kBufferBytes, false);
  // Set before PlayLoop, so a refill finds its callback as soon as the channel runs.
  wave_->OnUpdate = [this](TDDSDWaveData* w, int c, int o, int s) { WaveUpdate(w, c, o, s); };
  if (TDDSDChannel* ch = ddsd_ ? ddsd_->GetChannel(channelIndex_) : nullptr) {
    ch->setWaveData(wave_.get());
    ch->PlayLoop();
  }
}

TOVPlayer::~TOVPlayer() {
  // the device lets go of the buffer first, then the refill thread ends, then the buffer goes
  if (TDDSDChannel* ch = ddsd_ ? ddsd_->GetChannel(channelIndex_) : nullptr) {
    ch->Stop();
    // Detaches only this player's buffer; the channel may carry another by now.
    if (ch->Wave() == wave_.get()) ch->setWaveData(nullptr);
  }
  wave_.reset();
  // The mixer was given raw stream pointers, so it is reset before the streams are freed.
  Mixer.Reset();
  for (auto& s : streams_) s.reset();
}

TSoundOpen TOVPlayer::Open(int Index, const std::string& FileName) {
  if (!valid(Index)) return TSoundOpen::NotFound;
  // the folder first, then the archive, the whole file into memory
  auto file = std::make_unique<TStgMemoryStream>();
  file->Storage = Storage;
  file->Folder = Folder;
  if (!file->LoadFromStg(FileName)) return TSoundOpen::NotFound;
  return LoadStream(Index, std::move(file));
}

TSoundOpen TOVPlayer::LoadStream(int Index, std::unique_ptr<TMemoryStream> Stream) {
  if (!valid(Index)) return TSoundOpen::NotFound;
  bool ok = streams_[Index]->Open(std::move(Stream));
  // Also done after a failed open: the stream object still exists, and its Read gives 0 while it
  // is not opened.
  Mixer.SetChannel(Index, streams_[Index].get());
  return ok ? TSoundOpen::Opened : TSoundOpen::Undecodable;
}

void TOVPlayer::Play(int Index, bool Loop, double Volume) {
  Mixer.SetVolume(Index, Volume);
  Mixer.Play(Index, Loop);
}

void TOVPlayer::Stop(int Index) { Mixer.Stop(Index); }

int TOVPlayer::GetStatus(int Index) { return valid(Index) ? streams_[Index]->GetStatus() : 0; }

bool TOVPlayer::PlayEffect(const uint8_t* Wav, std::size_t Size, bool Loop) {
  return ddsd_ && ddsd_->PlayEffect(Wav, Size, Loop);
}

void TOVPlayer::StopEffect() {
  if (ddsd_) ddsd_->StopEffect();
}

void TOVPlayer::SetMasterVolume(uint32_t Volume) {
  if (ddsd_) ddsd_->SetMasterVolume(Volume);
}

void TOVPlayer::WaveUpdate(TDDSDWaveData* Sender, int, int Offset, int Size) {
  Mixer.FillNext();
  Sender->WriteData(Offset, Mixer.GetBlock(), Size);
}
