package squadsurge.jnistub;

import java.util.ArrayList;
import java.util.List;

/** Stand-in for android.os.Vibrator: records every requested duration for the test to read. */
public class RecordingVibrator {
  private static final List<Long> requests = new ArrayList<>();

  public void vibrate(long milliseconds) {
    requests.add(milliseconds);
  }

  /** The durations requested since the last call, oldest first; forgets them. */
  public static long[] takeRequests() {
    long[] taken = new long[requests.size()];
    for (int i = 0; i < taken.length; ++i) {
      taken[i] = requests.get(i);
    }
    requests.clear();
    return taken;
  }

  /** Records the request, then refuses it the way a device without the permission does. */
  public static class Refusing extends RecordingVibrator {
    @Override
    public void vibrate(long milliseconds) {
      super.vibrate(milliseconds);
      throw new SecurityException("Requires VIBRATE permission");
    }
  }
}
